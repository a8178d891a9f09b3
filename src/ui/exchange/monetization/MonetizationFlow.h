#pragma once

#include "lumen/LumenManager.h"

/** Leads an eligible user through the offer, the terms and the request, in popups over the parent.

    The continuation, which may be empty, runs at once for anyone else. Otherwise it runs when monetisation has been
    enabled or the terms have been closed, and is dropped after "No thanks", after a failure, and with the parent.
*/
void showMonetizationSignupIfEligible (LumenManager&, juce::Component& parent, const LumenUserInfo&,
                                       std::function<void()> continuation);

/** Fetches one of the service's documents behind a progress window. A failure is shown, with the prefix in front. */
void fetchDocument (LumenManager&, juce::Component& view, const juce::String& name, const juce::String& errorPrefix,
                    std::function<void (const LumenDocument&)> onFetched);
