#pragma once

#include "exchange-standin/http/HttpServer.h"
#include "exchange-standin/service/Catalogue.h"

namespace standin
{
/** Stands in for all of the maker's services, on the loopback interface: accounts, the exchange, updates and chat.
    It keeps what is uploaded for as long as it runs, and checks tokens and ownership. Any new identity may sign in.
*/
class ExchangeService
{
public:
    explicit ExchangeService (const CatalogueContent& content = {}, int port = 0);

    std::string getAddress() const { return server.getAddress(); }

    /** For the request log, and for hiding a route behind one that fails, stalls or lies. */
    HttpServer& getServer() { return server; }

private:
    /** What a route asks of the bearer token. */
    enum class Access
    {
        accountToken, // from signing in
        session,      // from any login
        namedUser     // from the login of an account that has a user name
    };

    struct Grant
    {
        User* user;
        bool isAccountToken;
        std::int64_t expirySeconds;
    };

    /** An authorised request. The segment is what follows a path that ends in "/". */
    struct Call
    {
        const Request& request;
        User& user;
        std::string segment;
    };

    using Operation = Reply (ExchangeService::*) (const Call&);

    static Reply answer (const Json& body, int status = 200);
    static Reply refuse (int status, const std::string& detail);

    void addOpenRoutes();
    void addAuthorisedRoutes();
    Reply authorise (const Request& request, Access access, const std::string& path, Operation operation);
    std::string getFileAddress (const std::string& file) const;

    // Accounts and logins.
    std::string issueToken (User& user, bool isAccountToken);
    Reply openSession (User& user);
    Reply signIn (const Request&);
    Reply renew (const Request&);
    Reply login (const Call&);
    Reply loginV2 (const Call&);
    Reply registerUser (const Call&);

    // Items.
    Json describe (const Item& item, const User& viewer);
    Json findPage (const Json& query, const User& viewer);
    Item* findOwnItem (const Call& call, const std::string& name, const std::string& entityType);
    Reply search (const Call&);
    Reply discover (const Call&);
    Reply download (const Call&);
    Reply bookmark (const Call&);
    Reply upload (const Call&);
    Reply uploadFolder (const Call&);
    Reply deleteItem (const Call&);

    // Users.
    Json describe (const User& user, const User& viewer);
    Reply getUserInfo (const Call&);
    Reply updateProfile (const Call&);
    Reply searchUsers (const Call&);
    Reply follow (const Call&);
    Reply getFollowers (const Call&);
    Reply getFollowees (const Call&);
    Reply enableMonetisation (const Call&);

    // The product.
    Json describe (const Pack& pack);
    Reply getMagicLink (const Call&);
    Reply getDocument (const Call&);
    Reply getPacks (const Call&);
    Reply downloadPack (const Call&);
    Reply getAnnouncements (const Call&);
    Reply markSeen (const Call&);
    Reply getProductData (const Call&);
    Reply syncConfig (const Call&);
    Reply reportUsage (const Call&);
    Reply chat (const Request&);

    Catalogue catalogue;
    std::map<std::string, Grant> grants;
    const std::string chatToken = juce::Uuid().toString().toStdString();
    HttpServer server; // last, because its threads use everything above
};
} // namespace standin
