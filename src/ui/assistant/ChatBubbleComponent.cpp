/*
 * Turns one message into a rounded bubble, with optional rows of clickable profile names laid over
 * its lines. The constructor strips the bold markers and builds the rows; resized then lays out
 * the text, places the rows and sets the height from the text, and paint draws from the stored
 * layout and width. The text sets bubbleWidth first and the rows may then widen it, so that order
 * matters.
 */
#include "ui/assistant/ChatBubbleComponent.h"

#include "ui/look/Fonts.h"
#include "ui/widgets/labels/ClickableLabel.h"

namespace
{
constexpr auto assistantName = "Vesper";
constexpr juce::uint32 userColour = 0xff3399ff, assistantColour = 0xff201f22;

constexpr int fullWidth = 500, initialHeight = 30;
constexpr float cornerSize = 16.0f, paddingX = 12.0f, paddingY = 7.0f;
constexpr float fontHeight = 16.0f, lineSpacing = 3.0f, maximumTextWidth = 275.0f, maximumTextHeight = 1.0e7f;

constexpr int rowPitch = 19, firstRowY = 15, labelHeight = 29;
constexpr int titleX = 20, titlePadding = 14, targetOffset = 7, targetPadding = 16;
constexpr float labelFontProportion = 0.56f, hoveredTitleFontHeight = 14.0f;
constexpr int longestWholeTitle = 25, shortenedTitleLength = 20;

constexpr juce::juce_wchar typographicApostrophe = 0x2019, typographicQuote = 0x201d;

/** The labels are taller than their rows, and a click must not reach the neighbour's profile. */
class TitleLabel final : public ClickableLabel
{
public:
    using ClickableLabel::ClickableLabel;

    bool hitTest (int, int y) override
    {
        // Multiplied out, the test stays in integers and works at any scale. At the design height
        // of 29 it becomes |2y - 29| <= 19, which accepts y from 5 to 24.
        return std::abs (2 * y - getHeight()) * labelHeight <= rowPitch * getHeight();
    }
};

juce::String shorten (const juce::String& title)
{
    // A title of 25 characters stays whole; one of 26 becomes its first 20 and three dots, 23 in
    // all.
    return title.length() > longestWholeTitle ? title.substring (0, shortenedTitleLength) + "..." : title;
}

void setUpLabel (AutoResizableLabel& label, const juce::Typeface::Ptr& typeface, const juce::String& text)
{
    label.setFontScaled (makeFont (typeface, fontHeight), labelFontProportion);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setJustificationType (juce::Justification::left);
    label.setText (text, juce::dontSendNotification);
}

int measure (const juce::Label& label, const juce::Typeface::Ptr& typeface)
{
    // Uses the unscaled font height, so the result is in design units, as are the paddings that
    // placeRow adds. Rounding up keeps the last fraction of a pixel.
    return (int) std::ceil (getTextWidth (makeFont (typeface, fontHeight), label.getText()));
}
} // namespace

struct ChatBubbleComponent::SuggestionRow
{
    TitleLabel title { hoveredTitleFontHeight };
    AutoResizableLabel target;
};

ChatBubbleComponent::ChatBubbleComponent (LumenPluginInterface::PluginProcessorInterface& processor,
                                          const juce::String& text, MessageType type, Name name,
                                          const std::vector<Suggestion>& suggestions)
    : plugin (processor),
      messageType (type)
{
    const auto showsName = name == Name::shown && type == MessageType::Assistant;
    // The name goes in as bold markup on a line of its own, so extractBoldRanges handles it like
    // any other bold text.
    content = extractBoldRanges (showsName ? "**" + juce::String (assistantName) + "**\n" + text : text);
    // Only the end is trimmed: cutting at the start would shift the characters that boldRanges
    // counts.
    content.text = content.text.trimEnd();
    setTitle (content.text);

    for (const auto& suggestion : suggestions)
    {
        auto& row = *rows.emplace_back (std::make_unique<SuggestionRow>());
        setUpLabel (row.title, getInterSemiBoldTypeface(), shorten (suggestion.profile));
        setUpLabel (row.target, getInterRegularTypeface(), "by " + suggestion.pack);
        // The lambda keeps its own copy of the suggestion, because the caller's vector may be gone
        // by the time of the click and the label may show a shortened title.
        row.title.onClick = [this, suggestion] { openSuggestion (suggestion); };
        row.target.setInterceptsMouseClicks (false, false);
        addAndMakeVisible (row.title);
        addAndMakeVisible (row.target);
    }

    setDesignSize (fullWidth, initialHeight);
}

// Defined here, where SuggestionRow is complete, since deleting the rows needs its full type.
ChatBubbleComponent::~ChatBubbleComponent() = default;

void ChatBubbleComponent::updateTextLayout()
{
    const auto scale = (float) getScale();
    const auto boldFont = makeFont (getInterBoldTypeface(), fontHeight * scale);

    juce::AttributedString text;
    text.append (content.text, makeFont (getInterRegularTypeface(), fontHeight * scale), juce::Colours::white);
    text.setLineSpacing (lineSpacing * scale);

    for (const auto range : content.boldRanges)
        text.setFont (range, boldFont);

    // Lines wrap at 275 design units, while the height limit is far beyond that of a normal
    // message.
    textLayout.createLayout (text, maximumTextWidth * scale, maximumTextHeight);
    bubbleWidth = textLayout.getWidth() + 2.0f * paddingX * scale;
}

void ChatBubbleComponent::placeRow (SuggestionRow& row, int centreY)
{
    const auto titleWidth = measure (row.title, getInterBoldTypeface()) + titlePadding;
    const auto targetWidth = measure (row.target, getInterRegularTypeface()) + targetPadding;
    setScaledChildBounds (row.title, titleX, 0, titleWidth, labelHeight);
    // The title's box ends at titleWidth + 20 and this one starts at titleWidth + 7. The overlap
    // of 13 lies within the title's padding of 14.
    setScaledChildBounds (row.target, titleWidth + targetOffset, 0, targetWidth, labelHeight);

    for (auto* label : std::initializer_list<juce::Label*> { &row.title, &row.target })
        label->setCentrePosition (label->getBounds().getCentreX(), scaled (centreY));

    bubbleWidth = std::max (bubbleWidth, (float) row.target.getRight());
}

void ChatBubbleComponent::resized()
{
    updateTextLayout();

    // The rows follow a fixed pitch, not the text layout: their centres are at 15, 34, 53 and so
    // on. A change of font height or line spacing must be matched in rowPitch.
    for (size_t index = 0; index < rows.size(); ++index)
        placeRow (*rows[index], firstRowY + (int) index * rowPitch);

    // The layout is in pixels, so its height is divided by the scale first: 40 pixels at scale 2
    // give 20 + 14 = 34.
    setDesignSize (fullWidth, (int) (textLayout.getHeight() / getScale() + 2.0f * paddingY));
}

void ChatBubbleComponent::paint (juce::Graphics& g)
{
    const auto scale = (float) getScale();
    const juce::Rectangle bubble (bubbleWidth, (float) getHeight());

    g.setColour (juce::Colour (messageType == MessageType::User ? userColour : assistantColour));
    g.fillRoundedRectangle (bubble, cornerSize * scale);
    textLayout.draw (g, bubble.reduced (paddingX * scale, paddingY * scale));
}

void ChatBubbleComponent::openSuggestion (const Suggestion& suggestion)
{
    // The packs spell their profiles' names with typographic quotes.
    const auto profile =
        suggestion.profile.replaceFirstOccurrenceOf ("'", juce::String::charToString (typographicApostrophe))
            .replaceFirstOccurrenceOf ("\"", juce::String::charToString (typographicQuote));

    plugin.loadProfileFromPack (suggestion.pack.toStdString(), profile.toStdString(), true);
}
