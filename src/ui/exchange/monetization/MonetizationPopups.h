#pragma once

#include "lumen/LumenManager.h"
#include "ui/look/styles/DialogComponentsLookAndFeel.h"
#include "ui/markup/MarkupDisplay.h"
#include "ui/widgets/buttons/CloseButtonX.h"

// The two popups are panels of alerts, which they end with PanelAlerts::accepted or PanelAlerts::declined.

/** The questions and answers about earning. It is as tall as its text, up to a limit beyond which it scrolls. */
class MonetizationFAQContent final : public juce::Component
{
public:
    MonetizationFAQContent (const juce::String& markdown, int maxHeight);

    void resized() override { display.setBounds (getLocalBounds()); }

private:
    MarkupDisplay display;
};

/** The offer to earn royalties. */
class MonetizationSignupPopup final : public juce::Component
{
public:
    explicit MonetizationSignupPopup (LumenManager&);

    void onLearnMore();

    void resized() override;

private:
    void showFaq (const LumenDocument&);

    LumenManager& manager;
    const juce::SharedResourcePointer<DialogComponentsLookAndFeel> dialogLookAndFeel;
    juce::Label titleLabel, bodyLabel;
    juce::TextButton startButton { "Start earning" }, declineButton { "No thanks" };
    juce::HyperlinkButton learnMoreLink { "Click here to learn more", {} };
    std::unique_ptr<MonetizationFAQContent> faq;
    std::unique_ptr<juce::CallOutBox> faqBox;
};

/** The terms, which can be accepted once their end has been in view. */
class MonetizationTermsPopup final : public juce::Component
{
public:
    explicit MonetizationTermsPopup (const juce::String& markdown);

    void toggleScroll();

    void resized() override;

private:
    struct CustomMouseListener final : juce::MouseListener
    {
        explicit CustomMouseListener (MonetizationTermsPopup& owner) : popup (owner) {}
        void mouseMove (const juce::MouseEvent&) override { popup.checkScrollPosition(); }

        MonetizationTermsPopup& popup;
    };

    void checkScrollPosition();
    void allowAccepting (bool isNowAtBottom);

    const juce::SharedResourcePointer<DialogComponentsLookAndFeel> dialogLookAndFeel;
    CustomMouseListener mouseListener { *this };
    juce::Label titleLabel;
    MarkupDisplay display;
    juce::TextButton scrollButton { "Scroll to Bottom" }, acceptButton { "Accept & Continue" };
    CloseButtonX closeButton { "Exit Settings" };
    bool isAtBottom = false;
};
