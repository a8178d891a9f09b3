/*
 * Turns an identity and password into an account token, exchanges that for a session token, and
 * guards the routes that need either. signIn and renew hand out account tokens; login, loginV2 and
 * registerUser run behind authorise with such a token and answer with a session token through
 * openSession. issueToken records each token in grants, and authorise looks it up there before it
 * calls the operation. A grant points at its User in the catalogue, so a name that is registered
 * later counts at once for tokens already issued.
 */
#include "exchange-standin/service/ExchangeService.h"

#include "lumen/support/LumenClock.h"

#include <juce_cryptography/juce_cryptography.h>

namespace standin
{
namespace
{
constexpr int tokenLifetimeSeconds = 3600;
constexpr size_t shortestName = 6;
constexpr size_t longestName = 30;

std::int64_t getTimeSeconds()
{
    return LumenClock::getWallTimeMs() / 1000;
}

std::string encodeTokenPart (const Json& json)
{
    // JWT parts use the URL alphabet of Base64 without padding: the 13 bytes of {"typ":"JWT"}
    // encode to 20 characters, 18 once both = are gone.
    return juce::Base64::toBase64 (juce::String (json.dump()))
        .replaceCharacters ("+/", "-_")
        .removeCharacters ("=")
        .toStdString();
}

std::string digest (const std::string& text)
{
    return juce::SHA256 (text.data(), text.size()).toHexString().toStdString();
}
} // namespace

Reply ExchangeService::authorise (const Request& request, Access access, const std::string& path, Operation operation)
{
    const auto token =
        juce::String (request.getHeader ("authorization")).fromFirstOccurrenceOf ("Bearer ", false, false);
    const auto found = grants.find (token.toStdString());

    // The kind of token must match in both directions: an account token is refused on a session
    // route just as a session token is on a login route.
    if (found == grants.end() || found->second.expirySeconds <= getTimeSeconds()
        || found->second.isAccountToken != (access == Access::accountToken))
        return refuse (401, "Not authenticated");

    auto& user = *found->second.user;

    if (access == Access::namedUser && user.name.empty())
        return refuse (403, "Please register a user name first");

    // The route's path is cut off the front, so /v1/presets/12 under /v1/presets/ gives the
    // segment 12.
    return (this->*operation) ({ request, user, unescape (request.getPath().substr (path.size())) });
}

std::string ExchangeService::issueToken (User& user, bool isAccountToken)
{
    // Tokens are looked up, so a random text serves as the signature.
    const auto expirySeconds = getTimeSeconds() + tokenLifetimeSeconds;
    const auto token = encodeTokenPart ({ { "typ", "JWT" } }) + "."
                       + encodeTokenPart ({ { "sub", user.id }, { "exp", expirySeconds } }) + "."
                       + juce::Uuid().toString().toStdString();

    grants[token] = { &user, isAccountToken, expirySeconds };
    return token;
}

Reply ExchangeService::openSession (User& user)
{
    const auto anonymous = user.name.empty();

    // Registered names cannot contain #, so guest#7 for an unnamed account with id 7 never clashes
    // with one.
    auto reply = answer ({ { "username", anonymous ? "guest#" + user.id : user.name }, { "anon", anonymous } }, 201);
    reply.headers = { { "Authorization", "Bearer " + issueToken (user, false) } };
    reply.headersBeforeFraming = 1; // the token as the reply's first header
    return reply;
}

Reply ExchangeService::signIn (const Request& request)
{
    const auto body = Json::parse (request.body);
    const std::string identity = body.at ("identity"), password = body.at ("password");

    if (identity.empty() || password.empty())
        return refuse (400, "Please enter your e-mail address and your password.");

    auto* user = catalogue.findUser (&User::identity, identity);

    // An unknown identity becomes a new account with an empty digest, so the next step takes the
    // given password as its own, as it does for the generated users.
    if (user == nullptr)
        user = &catalogue.users.emplace_back (User { catalogue.makeId(), identity });

    if (user->passwordDigest.empty())
        user->passwordDigest = digest (identity + password);

    if (user->passwordDigest != digest (identity + password))
        return refuse (401, "Wrong e-mail address or password.");

    return answer ({ { "identity", identity }, { "token", issueToken (*user, true) } });
}

Reply ExchangeService::renew (const Request& request)
{
    const auto found = grants.find (Json::parse (request.body).at ("token").get<std::string>());

    if (found == grants.end() || ! found->second.isAccountToken)
        return refuse (401, "Please sign in again.");

    auto& user = *found->second.user;
    return answer ({ { "identity", user.identity }, { "token", issueToken (user, true) } });
}

Reply ExchangeService::login (const Call& call)
{
    return call.user.name.empty() ? refuse (404, "No such user") : openSession (call.user);
}

Reply ExchangeService::loginV2 (const Call& call)
{
    return openSession (call.user);
}

Reply ExchangeService::registerUser (const Call& call)
{
    const std::string name = Json::parse (call.request.body).at ("username");

    if (name.size() < shortestName || name.size() > longestName || name.find_first_of ("#|") != std::string::npos)
        return refuse (400, "A user name has 6 to 30 characters, none of them # or |.");

    // An account that asks for the name it already has gets 409 here, before the 403 below.
    if (catalogue.findUser (&User::name, name) != nullptr)
        return refuse (409, "This user name is taken.");

    if (! call.user.name.empty())
        return refuse (403, "This account has a user name already.");

    call.user.name = name;
    return openSession (call.user);
}
} // namespace standin
