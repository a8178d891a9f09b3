#include "lumen/account/ServiceAccountProvider.h"

#include "halden/juce_ext/net/JsonVar.h"
#include "lumen/client/LumenClient.h"
#include "lumen/client/ReplyReading.h"
#include "lumen/support/SharedInstance.h"

using ReplyReading::makeObject;

std::shared_ptr<ServiceAccountProvider> ServiceAccountProvider::create (const LumenEndpoints& record,
                                                                        const juce::File& accountFile)
{
    return SharedInstance<ServiceAccountProvider>::obtain (record, accountFile);
}

ServiceAccountProvider::ServiceAccountProvider (LumenEndpoints record, const juce::File& accountFile)
    : endpoints (std::move (record)),
      file (accountFile.getFullPathName()),
      account (readAccount (file.read()))
{
}

juce::String ServiceAccountProvider::getAccountIdentity() const
{
    const std::scoped_lock lock (mutex);
    return account.identity;
}

juce::String ServiceAccountProvider::getAccountToken() const
{
    const std::scoped_lock lock (mutex);
    return account.token;
}

juce::String ServiceAccountProvider::signIn (const juce::String& identity, const juce::String& password)
{
    const auto credentials = makeObject ({ { "identity", identity }, { "password", password } });
    Account signedIn;

    if (const auto error = requestAccount (LumenEndpoint::accountSignIn, credentials, signedIn); error.isNotEmpty())
        return error;

    store (signedIn);
    notify (Event::signedIn);
    return {};
}

void ServiceAccountProvider::signOut()
{
    store ({});
    notify (Event::signedOut);
}

juce::String ServiceAccountProvider::renewToken (bool force)
{
    const auto token = getAccountToken();

    if (! force && LumenClient::isTokenValid (token))
        return {};

    Account renewed;
    const auto error = requestAccount (LumenEndpoint::accountRenew, makeObject ({ { "token", token } }), renewed);

    // A sign-out during the request must not be undone.
    if (const std::scoped_lock lock (mutex); error.isEmpty() && renewed.identity == account.identity)
        store (renewed);

    return error;
}

ServiceAccountProvider::Account ServiceAccountProvider::readAccount (std::string_view json)
{
    const auto object = Halden::juce_ext::parseJsonAsVar (json).value_or (juce::var());
    const Account read { object["identity"].toString(), object["token"].toString() };

    return read.identity.isNotEmpty() && read.token.isNotEmpty() ? read : Account();
}

juce::String ServiceAccountProvider::requestAccount (LumenEndpoint endpoint, const juce::var& body,
                                                     Account& result) const
{
    const auto address = endpoints.getAddress (endpoint);

    auto request = LumenClient::HttpRequest::post (address, juce::JSON::toString (body, true));
    request.headers = "Content-Type: application/json";
    request.timeoutMs = endpoints.timeoutMs;
    request.followRedirects = false;

    // The body is a secret.
    const auto response =
        Halden::juce_ext::isSecureWebAddress (address) ? request.send() : Halden::juce_ext::HttpResponse();

    if (! response.isSuccess())
        return LumenClient::describeFailure (response);

    result = readAccount (response.body);
    return result.token.isEmpty() ? ReplyReading::invalidResponse : "";
}

void ServiceAccountProvider::store (const Account& newAccount)
{
    const std::scoped_lock lock (mutex);
    account = newAccount;

    if (account.identity.isEmpty())
        file.remove();
    else
        file.write (juce::JSON::toString (makeObject ({ { "identity", account.identity }, { "token", account.token } }))
                        .toStdString());
}
