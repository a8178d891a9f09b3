#include "ui/exchange/monetization/MonetizationPopups.h"

#include "halden/juce_ext/Conversions.h"
#include "ui/exchange/common/ExchangeRequests.h"
#include "ui/exchange/common/PanelAlerts.h"
#include "ui/exchange/monetization/MonetizationFlow.h"

namespace
{
using Area = juce::Rectangle<int>;

constexpr int popupWidth = 350, popupHeight = 340;
constexpr float titleFontHeight = 22.0f, bodyFontHeight = 12.0f, documentFontHeight = 14.0f;
constexpr int documentMargin = 10;

const Area offerTitleArea { 20, 40, 309, 30 }, bodyArea { 20, 90, 309, 100 };
const Area declineArea { 85, 210, 85, 30 }, startArea { 180, 210, 85, 30 }, linkArea { 75, 255, 200, 20 };

const Area termsTitleArea { 15, 0, 309, 30 }, termsArea { 20, 35, 309, 210 }, closeArea { 333, 0, 17, 17 };
const Area scrollArea { 119, 260, 110, 30 }, acceptArea { 119, 295, 110, 30 };
constexpr int distanceThatCountsAsEnd = 5;

constexpr int faqHeight = 540, heightBesideFaq = 60;

void showDocument (MarkupDisplay& display, const juce::String& markdown)
{
    juce::StringPairArray colours;
    colours.set ("default", "#FFF");

    display.setFont (makeFont (getInterRegularTypeface(), documentFontHeight));
    display.getStyle().backgroundColour = juce::Colours::transparentBlack;
    display.getStyle().margin = documentMargin;
    display.setColours (colours);
    display.setMarkdownString (markdown);
    display.getViewport().setScrollBarsShown (true, false);
}

int getTextHeight (MarkupDisplay& display)
{
    return display.getViewport().getViewedComponent()->getHeight();
}
} // namespace

MonetizationFAQContent::MonetizationFAQContent (const juce::String& markdown, int maxHeight)
{
    showDocument (display, markdown);
    addAndMakeVisible (display);

    // The text has a height only once it has been laid out at this width.
    setSize (popupWidth, maxHeight);
    setSize (popupWidth, std::min (getTextHeight (display), maxHeight));
}

MonetizationSignupPopup::MonetizationSignupPopup (LumenManager& exchangeManager)
    : manager (exchangeManager),
      dialogLookAndFeel (DialogComponentsLookAndFeel::getShared())
{
    using namespace PanelAlerts;

    addLabel (*this, titleLabel, "Monetize your account?", titleFontHeight);
    addLabel (*this, bodyLabel,
              "Turn your presets into a new income stream today.\n"
              "Earn royalties every time your sounds are used and enjoy\n"
              "seamless automatic payouts.\n\n"
              "Signing up is free, secure, and only takes a few minutes.",
              bodyFontHeight);

    addButton (*this, startButton, accepted);
    addButton (*this, declineButton, declined);
    declineButton.addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));
    dialogLookAndFeel->invertButtonColours = true;
    declineButton.setLookAndFeel (&dialogLookAndFeel.get());

    learnMoreLink.setFont (makeDefaultFont (bodyFontHeight, juce::Font::underlined), false);
    learnMoreLink.onClick = [this] { onLearnMore(); };
    addAndMakeVisible (learnMoreLink);

    setSize (popupWidth, popupHeight);
}

void MonetizationSignupPopup::onLearnMore()
{
    fetchDocument (manager, *this, "ce_faq", "Failed to load FAQ content. ",
                   std::bind_front (&MonetizationSignupPopup::showFaq, this));
}

void MonetizationSignupPopup::showFaq (const LumenDocument& document)
{
    auto& editor = getAlertParent (*this);

    faqBox.reset();
    faq = std::make_unique<MonetizationFAQContent> (Halden::juce_ext::toJuceString (document.contents),
                                                    std::min (faqHeight, editor.getHeight() - heightBesideFaq));

    // A box in a window of its own could outlive the editor.
    faqBox = std::make_unique<juce::CallOutBox> (*faq, editor.getLocalArea (this, getLocalBounds()), &editor);
    faqBox->setAlwaysOnTop (true);
    faqBox->setWantsKeyboardFocus (true);
    faqBox->enterModalState (true);
}

void MonetizationSignupPopup::resized()
{
    titleLabel.setBounds (offerTitleArea);
    bodyLabel.setBounds (bodyArea);
    declineButton.setBounds (declineArea);
    startButton.setBounds (startArea);
    learnMoreLink.setBounds (linkArea);
}

MonetizationTermsPopup::MonetizationTermsPopup (const juce::String& markdown)
    : dialogLookAndFeel (DialogComponentsLookAndFeel::getShared())
{
    using namespace PanelAlerts;

    addLabel (*this, titleLabel, "Terms of Service Agreement", titleFontHeight, juce::Justification::left);
    showDocument (display, markdown);
    addAndMakeVisible (display);

    addButton (*this, scrollButton, std::nullopt);
    dialogLookAndFeel->invertButtonColours = true;
    scrollButton.setLookAndFeel (&dialogLookAndFeel.get());
    scrollButton.onClick = [this] { toggleScroll(); };

    addButton (*this, acceptButton, accepted);
    acceptButton.setEnabled (false);
    acceptButton.setVisible (false);

    closeButton.onClick = [this] { end (*this, declined); };
    addAndMakeVisible (closeButton);

    addMouseListener (&mouseListener, true);
    setSize (popupWidth, popupHeight);
}

void MonetizationTermsPopup::toggleScroll()
{
    allowAccepting (! isAtBottom);
    display.getViewport().setViewPosition (0, isAtBottom ? getTextHeight (display) : 0);
}

void MonetizationTermsPopup::checkScrollPosition()
{
    const auto& viewport = display.getViewport();
    const int endPosition = getTextHeight (display) - viewport.getHeight();

    if (endPosition > 0 && viewport.getViewPositionY() >= endPosition - distanceThatCountsAsEnd)
        allowAccepting (true);
}

void MonetizationTermsPopup::allowAccepting (bool isNowAtBottom)
{
    isAtBottom = isNowAtBottom;
    scrollButton.setButtonText (isAtBottom ? "Scroll to Top" : "Scroll to Bottom");
    acceptButton.setEnabled (true);
    acceptButton.setVisible (true);
}

void MonetizationTermsPopup::resized()
{
    titleLabel.setBounds (termsTitleArea);
    display.setBounds (termsArea);
    scrollButton.setBounds (scrollArea);
    acceptButton.setBounds (acceptArea);
    closeButton.setBounds (closeArea);
}
