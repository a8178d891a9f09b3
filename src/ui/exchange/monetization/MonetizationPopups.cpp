/*
 * Builds the offer, the terms and the questions and answers as fixed-size panels whose children
 * are placed from proportions of the width. The offer can fetch a further document and show it in
 * a call-out box over the editor. The terms keep their accept button hidden until the scroll
 * button is clicked or a mouse move finds the text near its end. Both documents go through the
 * same display setup, and their laid-out height decides the size of the one and the scroll limit
 * of the other.
 */
#include "ui/exchange/monetization/MonetizationPopups.h"

#include "halden/juce_ext/Conversions.h"
#include "ui/exchange/common/ExchangeRequests.h"
#include "ui/exchange/common/PanelAlerts.h"
#include "ui/exchange/monetization/MonetizationFlow.h"

namespace
{

constexpr int popupWidth = 350, popupHeight = 340;
constexpr float titleFontHeight = 22.0f, bodyFontHeight = 12.0f, documentFontHeight = 14.0f;
constexpr int documentMargin = 10;

/** The popups' columns follow the width: a margin and the column between the margins. */
struct Columns
{
    // The two margins and the column add up to the whole width: 2 * 0.058 + 0.884 = 1. A width of
    // 350 gives a margin of 20.3 and a column of 309.4.
    explicit Columns (int width) : margin ((float) width * 0.058f), column ((float) width * 0.884f) {}

    float margin, column;
};

void place (juce::Component& child, double x, double y, double w, double h)
{
    // The casts cut off fractions instead of rounding, so a coordinate a hair below a whole number
    // lands one pixel lower.
    child.setBounds ((int) x, (int) y, (int) w, (int) h);
}

constexpr float offerButtonWidth = 85, offerButtonGap = 10, offerButtonsY = 210, offerButtonHeight = 30;
constexpr float linkWidth = 200;
constexpr double termsButtonWidth = 110, termsButtonHeight = 30, titleIndent = 5;
constexpr int closeSize = 17;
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

// Measures the whole laid-out text, not the part in view, so it is meaningful only after the
// display has been given its width.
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
    // The look and feel is one shared object, so this flag holds for its other users too. It is
    // declared before the buttons and so outlives them.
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

    // The old box refers to the old content, so it has to go before the content is replaced. The
    // members are declared in the matching order, which destroys the box first as well.
    faqBox.reset();
    // Leaves room around the text in a low editor: a height of 500 limits it to 440, while from
    // 600 upwards the limit stays at 540.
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
    // In single precision throughout, or the buttons land a pixel to the left.
    const Columns columns (getWidth());
    const float b = columns.margin, d = columns.column;
    // Centres the pair of buttons with the gap between them. At a width of 350 they start at 85
    // and 180.
    const float buttonsX = (d - 2 * offerButtonWidth - offerButtonGap) * 0.5f + b;

    place (titleLabel, b, 40, d, 30);
    place (bodyLabel, b, 90, d, 100);
    place (declineButton, buttonsX, offerButtonsY, offerButtonWidth, offerButtonHeight);
    place (startButton, buttonsX + offerButtonGap + offerButtonWidth, offerButtonsY, offerButtonWidth,
           offerButtonHeight);
    place (learnMoreLink, d * 0.5f + b - linkWidth / 2, 255, linkWidth, 20);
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

    // Closing answers as declined, which the signup takes as leave to go on without enabling
    // anything.
    closeButton.onClick = [this] { end (*this, declined); };
    addAndMakeVisible (closeButton);

    // Listening to nested children as well is what brings in mouse moves over the text, which the
    // popup itself wouldn't receive.
    addMouseListener (&mouseListener, true);
    setSize (popupWidth, popupHeight);
}

void MonetizationTermsPopup::toggleScroll()
{
    // The state flips first, and the next line reads the new value. The first click thus sets it
    // to true and scrolls down. The full text height lies beyond the last valid position, and the
    // viewport limits it to the end.
    allowAccepting (! isAtBottom);
    display.getViewport().setViewPosition (0, isAtBottom ? getTextHeight (display) : 0);
}

void MonetizationTermsPopup::checkScrollPosition()
{
    const auto& viewport = display.getViewport();
    const int endPosition = getTextHeight (display) - viewport.getHeight();

    // A text 900 high in a view of 210 ends at position 690, and 685 already counts. The first
    // condition keeps a text without any scroll range from passing at position 0.
    if (endPosition > 0 && viewport.getViewPositionY() >= endPosition - distanceThatCountsAsEnd)
        allowAccepting (true);
}

// The argument sets just the direction of the scroll button. Accepting is enabled either way and
// isn't taken back when the user scrolls up again.
void MonetizationTermsPopup::allowAccepting (bool isNowAtBottom)
{
    isAtBottom = isNowAtBottom;
    scrollButton.setButtonText (isAtBottom ? "Scroll to Top" : "Scroll to Bottom");
    acceptButton.setEnabled (true);
    acceptButton.setVisible (true);
}

void MonetizationTermsPopup::resized()
{
    const Columns columns (getWidth());
    const double b = columns.margin, d = columns.column;
    // The difference in single precision, the rest in double: this puts the buttons at 119 at the standard width.
    const double buttonX = (double) (columns.column - (float) termsButtonWidth) * 0.5 + b;

    place (titleLabel, b - titleIndent, 0, d, 30);
    place (display, b, 35, d, 210);
    place (scrollButton, buttonX, 260, termsButtonWidth, termsButtonHeight);
    place (acceptButton, buttonX, 295, termsButtonWidth, termsButtonHeight);
    closeButton.setBounds (getWidth() - closeSize, 0, closeSize, closeSize);
}
