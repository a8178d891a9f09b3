/*
 * Chains popups and service requests into a signup, where the answer to one step starts the next.
 * The entry point checks the user's state, wraps the continuation so that it depends on the
 * parent, and starts the chain from the message loop. Requests run as jobs behind a progress
 * window, and their replies carry an error text that is empty on success. The manager is held by
 * reference throughout, so it must outlive the chain.
 */
#include "ui/exchange/monetization/MonetizationFlow.h"

#include "halden/juce_ext/Conversions.h"
#include "platform/Opener.h"
#include "ui/exchange/common/ExchangeRequests.h"
#include "ui/exchange/common/PanelAlerts.h"
#include "ui/exchange/monetization/MonetizationPopups.h"

namespace
{
/** The steps in their order. Each hands a copy of this to the window or the job that leads to the next one; those
    belong to the parent, so it exists when they call back. */
struct Signup
{
    void showOffer() const
    {
        // The answer handler copies the whole struct, because the Signup that shows the popup may
        // be gone when the user answers.
        const auto onAnswer = [self = *this] (int result)
        {
            if (result == PanelAlerts::accepted)
                fetchDocument (self.manager, self.parent, "ce_artist_agreement", "Failed to load Terms of Service. ",
                               std::bind_front (&Signup::showTerms, self));
        };

        PanelAlerts::show (std::make_unique<MonetizationSignupPopup> (manager), parent, onAnswer);
    }

    void showTerms (const LumenDocument& terms) const
    {
        const auto onAnswer = [self = *this] (int result)
        {
            if (result == PanelAlerts::accepted)
                self.enable();
            else
                self.continuation();
        };

        PanelAlerts::show (std::make_unique<MonetizationTermsPopup> (Halden::juce_ext::toJuceString (terms.contents)),
                           parent, onAnswer);
    }

    void enable() const
    {
        // The job captures its own copy of the client, so it doesn't reach through the manager
        // while it runs.
        const auto job = [client = manager.client]
        {
            LumenTextPair reply;
            reply.errorText = client.enableMonetization (reply);
            return reply;
        };

        MyThreadWithProgressWindowSelfDestruct::launchForResult ("Enabling monetization...", job, &parent,
                                                                 std::bind_front (&Signup::showOutcome, *this));
    }

    void showOutcome (const LumenTextPair& reply) const
    {
        // Returning here leaves the continuation uncalled, so a failed request doesn't count as a
        // finished signup.
        if (reply.errorText.isNotEmpty())
            return showRequestError (parent, "Failed to enable monetization. " + reply.errorText);

        // The continuation waits for this message to be answered. An empty address skips the
        // browser but still goes on.
        const auto proceed = [address = reply.url.toStdString(), goOn = continuation] (int)
        {
            if (! address.empty())
                platform::openLink (address);

            goOn();
        };

        AlertManager::showMessage (juce::MessageBoxIconType::InfoIcon, "Success",
                                   "Monetization is enabled! A secure web browser\nwindow will open to complete setup. "
                                   "Follow the steps to activate your account and start earning.",
                                   "Proceed", &getAlertParent (parent), proceed);
    }

    LumenManager& manager;
    juce::Component& parent;
    std::function<void()> continuation;
};
} // namespace

void showMonetizationSignupIfEligible (LumenManager& manager, juce::Component& parent, const LumenUserInfo& user,
                                       std::function<void()> continuation)
{
    const juce::Component::SafePointer safeParent (&parent);

    // This wrapper can be called at any time: it does nothing once the parent is gone or when the
    // continuation is empty, which would otherwise throw.
    const auto goOn = [safeParent, continuation = std::move (continuation)]
    {
        if (safeParent != nullptr && continuation)
            continuation();
    };

    if (user.monetisationState != LumenMonetisationState::eligible)
        return goOn();

    // The offer opens after this function has returned, so the parent is checked again before its
    // plain reference in Signup is used. The user record isn't captured and need only last for
    // this call.
    juce::MessageManager::callAsync (
        [safeParent, signup = Signup { manager, parent, goOn }]
        {
            if (safeParent != nullptr)
                signup.showOffer();
        });
}

void fetchDocument (LumenManager& manager, juce::Component& view, const juce::String& name,
                    const juce::String& errorPrefix, std::function<void (const LumenDocument&)> onFetched)
{
    const auto job = [client = manager.client, name]
    {
        LumenDocument document;
        document.errorText = client.getEula (name, document);
        return document;
    };

    // onFetched is called without a check for an empty function, so callers must pass a real one.
    // It runs only when the error text is empty.
    const auto onReply = [&view, errorPrefix, onFetched = std::move (onFetched)] (const LumenDocument& document)
    {
        if (document.errorText.isEmpty())
            onFetched (document);
        else
            AlertManager::showMessage (juce::MessageBoxIconType::WarningIcon, "Error", errorPrefix + document.errorText,
                                       "OK", &getAlertParent (view));
    };

    MyThreadWithProgressWindowSelfDestruct::launchForResult ("Loading", job, &view, onReply);
}
