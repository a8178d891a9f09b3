#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** Holds one bearer token and what is known of its owner. Any thread but the audio thread may use it. */
class LumenSession
{
public:
    struct State
    {
        juce::String token;
        juce::String userName; // the token's subject: the exchange's id of the user
        juce::String accountIdentity;
        juce::String loginUserName; // the name that other users see
        juce::String productVersion;
        juce::int64 expiryMs = 0;

        bool isComplete() const;

        /** Complete, and good for more than three minutes. */
        bool isLoggedIn() const;
    };

    /** Filled by every login with the account token, also an anonymous one; for requests about the product. */
    static LumenSession& getAccountSession();

    /** Filled only by a login that names an exchange user; for requests that act for that person. */
    static LumenSession& getUserSession();

    /** The exchange's id of the account session's user. */
    static std::string getUserName();

    /** The account session's account: what usage entries are noted under. */
    static std::string getAccountIdentity();

    /** The user's public name; empty when there is none, or only a generated one. */
    static std::string getDisplayUserName();

    static bool isValid (juce::int64 expiryMs, int marginMinutes);

    State getState() const;

    /** A token whose subject or expiry cannot be read leaves the session without a token. */
    void storeToken (const juce::String& token, const juce::String& accountIdentity, const juce::String& loginUserName);
    void setProductVersion (const juce::String& productVersion);
    void clear();

private:
    juce::CriticalSection lock;
    State state;
};
