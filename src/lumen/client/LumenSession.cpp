#include "lumen/client/LumenSession.h"

#include "lumen/client/WebToken.h"
#include "lumen/support/LumenClock.h"

namespace
{
constexpr int loggedInMarginMinutes = 3;
constexpr juce::int64 msPerMinute = 60000;
} // namespace

bool LumenSession::State::isComplete() const
{
    return token.isNotEmpty() && userName.isNotEmpty() && accountIdentity.isNotEmpty();
}

bool LumenSession::State::isLoggedIn() const
{
    return isComplete() && isValid (expiryMs, loggedInMarginMinutes);
}

LumenSession& LumenSession::getAccountSession()
{
    static LumenSession session;
    return session;
}

LumenSession& LumenSession::getUserSession()
{
    static LumenSession session;
    return session;
}

std::string LumenSession::getUserName()
{
    return getAccountSession().getState().userName.toStdString();
}

std::string LumenSession::getAccountIdentity()
{
    return getAccountSession().getState().accountIdentity.toStdString();
}

std::string LumenSession::getDisplayUserName()
{
    for (const auto* session : { &getUserSession(), &getAccountSession() })
        if (const auto name = session->getState().loginUserName; name.isNotEmpty() && ! name.containsChar ('#'))
            return name.toStdString();

    return {};
}

bool LumenSession::isValid (juce::int64 expiryMs, int marginMinutes)
{
    return LumenClock::getWallTimeMs() + marginMinutes * msPerMinute < expiryMs;
}

LumenSession::State LumenSession::getState() const
{
    const juce::ScopedLock scopedLock (lock);
    return state;
}

void LumenSession::storeToken (const juce::String& token, const juce::String& accountIdentity,
                               const juce::String& loginUserName)
{
    const auto claims = WebToken::decodePayload (token);
    const auto expiryMs = WebToken::getExpiryMs (claims);

    const juce::ScopedLock scopedLock (lock);

    if (claims["sub"].isString() && expiryMs.has_value())
        state = { token, claims["sub"].toString(), accountIdentity, loginUserName, state.productVersion, *expiryMs };
    else
        state = { {}, {}, state.accountIdentity, state.loginUserName, state.productVersion, 0 };
}

void LumenSession::setProductVersion (const juce::String& productVersion)
{
    const juce::ScopedLock scopedLock (lock);
    state.productVersion = productVersion;
}

void LumenSession::clear()
{
    const juce::ScopedLock scopedLock (lock);
    state = {};
}
