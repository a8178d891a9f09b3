#pragma once

#include <atomic>
#include <functional>

class AutoLoginManager;

/** What the periodic checks of the login context share. A check runs on the context's pool, never twice at a time,
    and broadcasts its message when it ends, whether or not it succeeded.
*/
class BaseManagerExtension
{
public:
    virtual ~BaseManagerExtension() = default;

protected:
    BaseManagerExtension (AutoLoginManager* owner, const char* message);

    /** Only a check that somebody has asked for is repeated after a sign-in. */
    bool isActivated() const noexcept { return activated; }

    /** Queues the fetch, unless one is under way. With a fresh result there is only the broadcast. */
    void requestCheck (bool hasFreshResult, std::function<void()> fetch);

    AutoLoginManager& owner;

private:
    const char* const message;
    std::atomic<bool> activated { false }, checkInProgress { false };
};
