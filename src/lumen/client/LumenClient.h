#pragma once

#include "halden/juce_ext/net/HttpRequest.h"
#include "lumen/client/LumenEndpoints.h"
#include "lumen/client/LumenSession.h"
#include "lumen/client/records/FeedRecords.h"
#include "lumen/client/records/LumenSearchQuery.h"
#include "lumen/storage/ConfigNamespaceCache.h"
#include "lumen/usage/UsageRecords.h"

struct LumenConfigSyncResponse : LumenResponse
{
    std::vector<ConfigNamespaceCache> namespaces;
};

/** The HTTP client of the exchange service.

    Every operation blocks its thread and returns an error text, which is empty on success. It ends early,
    with the connection error, when the calling juce::Thread or pool job is asked to exit. A client never
    changes, so any number of threads may use it, and a job may take a copy.
*/
class LumenClient
{
public:
    using HttpRequest = Halden::juce_ext::HttpRequest;

    struct PostPresetRequest : LumenRequestPart
    {
        juce::String presetFolderId; // empty for none
        std::optional<bool> hidden;
        std::optional<std::string> impersonateUserId;
    };

    explicit LumenClient (const LumenEndpoints& endpoints);

    const LumenEndpoints& getEndpoints() const noexcept { return endpoints; }

    // Logins. They present the account token and store nothing.
    juce::String loginV2 (const juce::String& accountToken, LumenLoginResponse& response) const;
    juce::String login (const juce::String& accountToken, LumenLoginResponse& response) const;
    juce::String registerUser (const LumenRegisterRequest& request, LumenLoginResponse& response) const;

    // Items, on the user session.
    juce::String searchPresets (const LumenSearchQuery& query, LumenPageResponse& response,
                                bool useAccountSession) const;
    juce::String getDiscover (const juce::Array<LumenSearchQuery>& queries, DiscoverResponse& response) const;
    juce::String requestPresetDownloads (const LumenDownloadRequest& request, LumenDownloadResponse& response) const;
    juce::String deletePreset (const juce::String& itemId, int& statusCode) const;
    juce::String addBookmark (const juce::String& itemId, int& statusCode) const;
    juce::String removeBookmark (const juce::String& itemId, int& statusCode) const;
    juce::String uploadPreset (const PostPresetRequest& request, int& statusCode) const;
    juce::String updatePreset (const PostPresetRequest& request, int& statusCode) const;
    juce::String uploadFolder (const LumenFolderUploadRequest& request, int& statusCode) const;

    // Users, on the user session.
    juce::String getUserInfo (LumenUserInfoResponse& response) const;
    juce::String searchUsers (const juce::String& searchText, LumenUserSearchResponse& response) const;
    juce::String followUser (const juce::String& userName, int& statusCode) const;
    juce::String unfollowUser (const juce::String& userName, int& statusCode) const;
    juce::String getFollowers (const juce::String& userName, LumenUserListResponse& response) const;
    juce::String getFollowees (const juce::String& userName, LumenUserListResponse& response) const;
    juce::String uploadProfilePicture (const LumenProfileUpdate& update, int& statusCode) const;
    juce::String enableMonetization (LumenTextPair& response) const;

    // The product, on the account session.
    juce::String requestMagicLink (LumenMagicLinkResponse& response) const;
    juce::String getEula (const juce::String& documentName, LumenDocument& response) const;
    juce::String getPopularPacks (LumenJsonResponse& response) const;
    juce::String getDownloadablePacks (LumenDownloadablePacksResponse& response) const;
    juce::String requestPackDownloadUrl (const std::string& packId, LumenStringResponse& response) const;
    juce::String getProductDataBroadcast (const std::string& nameSpace, LumenCachedDataResponse& response) const;
    juce::String getAnnouncements (LumenAnnouncementsResponse& response) const;
    juce::String markAnnouncementsSeen (const LumenSeenList& seen, int& statusCode) const;
    juce::String postConfigSync (const std::vector<ConfigNamespaceCache>& namespaces,
                                 LumenConfigSyncResponse& response) const;
    juce::String postUsageReport (const std::vector<UsageReport>& reports) const;

    /** Sends a request with the session's token and parses the reply, when one is wanted. A 401 clears the session. */
    juce::String performRequest (HttpRequest request, int& statusCode, juce::var* reply, LumenSession& session) const;

    static juce::String buildHeaders (const juce::String& headerBlock, const juce::URL& address,
                                      const juce::String& token, bool jsonContent);

    /** The text for the user when a request got no reply or a status outside 2xx. */
    static juce::String describeFailure (const Halden::juce_ext::HttpResponse& response);

    static juce::var decodeTokenPayload (const juce::String& token);

    /** True while the token is good for more than five minutes. */
    static bool isTokenValid (const juce::String& token);

    // A member that is missing or of another kind gives its field's default.
    static LumenEntity parseEntity (const juce::var& object);
    static LumenUserInfo parseUserInfo (const juce::var& object);
    static juce::String parsePage (const juce::var& object, LumenPage& page);
    static juce::String parseUserList (const juce::var& array, juce::Array<LumenUserInfo>& users);

private:
    juce::URL getAddress (LumenEndpoint endpoint) const;
    juce::URL getProductAddress (LumenEndpoint endpoint) const;

    /** As performRequest, with an id or a name from outside as one more segment of the path. */
    juce::String performRequestOn (const juce::String& segment, HttpRequest request, int& statusCode, juce::var* reply,
                                   LumenSession& session) const;

    Halden::juce_ext::HttpResponse sendWithToken (HttpRequest request, const juce::String& token,
                                                  bool jsonContent) const;
    juce::String sendPreset (const char* verb, const PostPresetRequest& request, int& statusCode) const;
    juce::String getUserList (LumenEndpoint endpoint, const juce::String& userName,
                              LumenUserListResponse& response) const;

    LumenEndpoints endpoints;
    juce::String headerBlock;
};
