#pragma once

#include "lumen/LumenManager.h"

// Signing in to the maker's account and out of it. A callback runs only if the view still exists.

/** Asks for an e-mail address and a password, and again after each refusal, until it is cancelled; then, or when the
    view has gone, onGivenUp is called. */
void showSignInDialog (LumenManager&, juce::Component& view, std::function<void()> onSignedIn,
                       const juce::String& initialAddress = {}, std::function<void()> onGivenUp = {});

/** Asks first. */
void signOutOfAccount (LumenManager&, juce::Component& view, std::function<void()> onSignedOut);
