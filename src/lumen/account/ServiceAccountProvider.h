#pragma once

#include "lumen/account/AccountTokenProvider.h"
#include "lumen/account/CipheredFile.h"
#include "lumen/client/LumenEndpoints.h"

#include <mutex>

/** Signs in at the service's own account routes. It keeps the identity and the token in a file, and never the password.
 */
class ServiceAccountProvider final : public AccountTokenProvider
{
public:
    /** The process-wide instance. */
    static std::shared_ptr<ServiceAccountProvider> create (const LumenEndpoints& endpoints,
                                                           const juce::File& accountFile);

    ServiceAccountProvider (LumenEndpoints endpoints, const juce::File& accountFile);

    juce::String getAccountIdentity() const override;
    juce::String getAccountToken() const override;

    juce::String signIn (const juce::String& identity, const juce::String& password) override;
    void signOut() override;
    juce::String renewToken (bool force) override;

private:
    struct Account
    {
        juce::String identity, token;
    };

    static Account readAccount (std::string_view json);
    juce::String requestAccount (LumenEndpoint endpoint, const juce::var& body, Account& result) const;
    void store (const Account& newAccount);

    const LumenEndpoints endpoints;
    const CipheredFile file;

    mutable std::recursive_mutex mutex;
    Account account;
};
