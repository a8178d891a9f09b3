/*
 * Finds, awaits and answers the JUCE alert windows that are open as modal components. Waits for an
 * alert go through waitForAlertThat, which delivers messages until the frontmost alert satisfies a
 * predicate; one lying behind it is not considered. No state is kept between calls: each looks
 * through the modal components afresh, and the returned pointers own nothing.
 */
#include "support/views/Alerts.h"

#include "support/MessageLoop.h"
#include "support/views/Children.h"

#include <gtest/gtest.h>

namespace support
{
namespace
{
std::vector<juce::AlertWindow*> findAlertsFromTheFront()
{
    std::vector<juce::AlertWindow*> alerts;

    // JUCE counts modal components from the front, so index 0 is the topmost and the list keeps
    // that order. Others, such as popup menus, fail the cast and are left out.
    for (int index = 0; index < juce::Component::getNumCurrentlyModalComponents(); ++index)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent (index)))
            alerts.push_back (alert);

    return alerts;
}

template <typename Predicate>
juce::AlertWindow* waitForAlertThat (Predicate matches)
{
    return pumpUntil ([&] { return findAlert() != nullptr && matches (*findAlert()); }) ? findAlert() : nullptr;
}

bool isProgressWindow (juce::AlertWindow* alert)
{
    // Both conditions count: an alert with a progress bar and a button is not a progress window
    // here.
    return alert->getNumButtons() == 0 && findChild<juce::ProgressBar> (*alert) != nullptr;
}

juce::String describe (const juce::AlertWindow* alert)
{
    return alert != nullptr ? alert->getName() + ": " + getAlertMessage (*alert) : "no alert";
}
} // namespace

juce::AlertWindow* findAlert()
{
    const auto alerts = findAlertsFromTheFront();
    return alerts.empty() ? nullptr : alerts.front();
}

juce::AlertWindow* waitForAlert (const juce::String& title)
{
    return waitForAlertThat ([&] (const juce::AlertWindow& alert)
                             { return title.isEmpty() ? alert.getNumButtons() > 0 : alert.getName() == title; });
}

juce::AlertWindow& getAlert (const juce::String& title)
{
    if (auto* alert = waitForAlert (title))
        return *alert;

    throw std::runtime_error ((title.isEmpty() ? "No alert with a button" : "No alert \"" + title + "\"").toStdString()
                              + " opened; open is " + describe (findAlert()).toStdString());
}

juce::String getAlertMessage (const juce::AlertWindow& alert)
{
    // The window gives its message away only in its description, after the title.
    return alert.getDescription().substring ((alert.getName() + ". ").length());
}

juce::String answerAlert (const juce::String& buttonText)
{
    const auto hasButton = [&] (juce::AlertWindow& candidate)
    { return findByText<juce::Button> (candidate, buttonText) != nullptr; };
    auto* alert = waitForAlertThat (hasButton);

    // What was posted as the alert opened runs first: a request that it starts puts its progress window in front,
    // which takes the click until the reply has come.
    if (alert != nullptr)
    {
        pumpPendingMessages();
        // This may be another alert than the first wait found, as the messages delivered in
        // between can close that one.
        alert = waitForAlertThat (hasButton);
    }

    if (alert == nullptr)
    {
        ADD_FAILURE() << "No alert with the button \"" << buttonText << "\"; open is " << describe (findAlert());
        return {};
    }

    // Taken before the click, which may close and delete the alert.
    const auto description = describe (alert);
    clickButton (*alert, buttonText);
    pumpPendingMessages();
    return description;
}

bool waitForProgressWindows()
{
    // Looks at all open alerts, so a progress window behind another alert still holds up the wait.
    return pumpUntil ([] { return std::ranges::none_of (findAlertsFromTheFront(), isProgressWindow); });
}
} // namespace support
