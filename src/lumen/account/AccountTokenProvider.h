#pragma once

#include <juce_core/juce_core.h>

/** The user's account with the maker, whose token opens the exchange. Any thread may use it. */
class AccountTokenProvider
{
public:
    enum class Event
    {
        signedIn,
        signedOut
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** Called on the thread that signed in or out, which it may block for a web request. */
        virtual void onAutoLoginEvent (Event event) = 0;
    };

    virtual ~AccountTokenProvider() = default;

    /** Empty while nobody is signed in. */
    virtual juce::String getAccountIdentity() const = 0;
    virtual juce::String getAccountToken() const = 0;

    // These block, so call them on a worker. An error text is empty on success.
    virtual juce::String signIn (const juce::String& identity, const juce::String& password) = 0;
    virtual void signOut() = 0;

    /** Without force, a token that is still good is kept. */
    virtual juce::String renewToken (bool force) = 0;

    void addListener (Listener* listener) { listeners.add (listener); }

    /** Waits for a notification that is under way. */
    void removeListener (Listener* listener) { listeners.remove (listener); }

protected:
    void notify (Event event) { listeners.call (&Listener::onAutoLoginEvent, event); }

private:
    juce::ListenerList<Listener, juce::Array<Listener*, juce::CriticalSection>> listeners;
};
