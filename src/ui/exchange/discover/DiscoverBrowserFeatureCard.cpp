/*
 * Shows one featured item as a card and leads clicks to the right place. The item's type, its
 * optional exchange record and a lookup of the installed expansions decide which texts, widgets
 * and popups the card has. Separate mouse listeners serve hovering, the card and the author's
 * name, so a click on the name or on a widget does not open the card too. Where the record or the
 * expansion is absent, the card still shows, but opening it does nothing.
 */
#include "ui/exchange/discover/DiscoverBrowserFeatureCard.h"

#include "halden/juce_ext/Conversions.h"
#include "ui/exchange/common/DesignScale.h"
#include "ui/exchange/common/ExchangeTexts.h"
#include "ui/exchange/items/ArtistPackItemBase.h"
#include "ui/exchange/items/LumenItemBase.h"
#include "ui/exchange/profiles/ProfileElements.h"

using Halden::juce_ext::toJuceString;

namespace
{
// Counted in bytes, so a title with multi-byte characters is cut after fewer than 24 of them.
constexpr size_t maxTitleBytes = 24;
// The enum value is the index, so the words must stay in the order of the enum.
constexpr std::array typeWords { "Expansion", "Pack", "Trace" }; // by FeatureCardKind
constexpr auto ageSeparator = " ? ";

constexpr float pictureMargin = 7.0f, pictureSize = 194.25f;
// The type line runs under the widgets, which are drawn over it.
const juce::Rectangle<int> titleArea { 8, 212, 210, 17 };
// The width is zero because resized measures the name and sets it.
const juce::Rectangle<int> authorArea { 8, 234, 0, 14 };
const juce::Rectangle<int> typeArea { 8, 271, 210, 14 };
constexpr size_t numPlacedWidgets = 2;
const juce::Rectangle<int> firstWidgetArea { 175, 264, 29, 29 };
constexpr int widgetPitch = 32, authorSlack = 18;
constexpr float titleFontHeight = 17.0f, textFontHeight = 13.5f;

// Proportions of the card.
constexpr float separatorLeft = 0.045f, separatorRight = 0.95f, separatorTop = 0.865f;

constexpr float cornerRadius = 8.0f;
constexpr float hoverBrightness = 0.02f;
constexpr juce::uint32 pressedColour = 0x39000000, visitedAuthorColour = 0xffb0b0b0;
} // namespace

// The base class reads the title before the item is moved. From then on the parameter is spent, so
// the actions are made from the member, which must stay declared before them.
FeatureCardBase::FeatureCardBase (LumenMainComponent& exchangeWindow, DiscoverItemEntity featured)
    : UserImageHelperButton (exchangeWindow.manager, toJuceString (featured.title)),
      window (exchangeWindow),
      item (std::move (featured)),
      actions (item.preset ? std::make_unique<ExchangeItemActions> (*item.preset, window) : nullptr)
{
}

FeatureCardKind FeatureCardBase::getKind() const
{
    // The type is checked first, so an expansion needs no exchange record. Anything else without a
    // record is no folder and counts as a trace.
    if (item.itemType == DiscoverItemType::downloadablePack)
        return FeatureCardKind::Expansion;

    return isFolder() ? FeatureCardKind::Pack : FeatureCardKind::Trace;
}

std::string FeatureCardBase::getAuthorName() const
{
    if (item.preset)
        return item.preset->userName;

    const auto* expansion = findExpansion();
    // An expansion that is not installed has an empty author, which also makes the author label
    // ignore clicks.
    return expansion != nullptr ? expansion->getArtistName() : "";
}

void FeatureCardBase::showDetails()
{
    if (getKind() == FeatureCardKind::Expansion)
    {
        if (auto* expansion = findExpansion())
            ArtistPackItemBase::showDetailsView (window, *expansion);
    }
    else if (isFolder())
    {
        // A folder implies that actions is not null, so it can be dereferenced without another
        // check.
        LumenItemBase::showTracePackDetailsView (*actions, window);
    }
    else if (actions != nullptr)
    {
        LumenItemBase::showDetailsView (*actions, window);
    }
}

DiscoverBrowserFeatureCard::DiscoverBrowserFeatureCard (LumenMainComponent& exchangeWindow, DiscoverItemEntity featured)
    : FeatureCardBase (exchangeWindow, std::move (featured)),
      titleLabel ({}, toJuceString (shortenText (item.title, maxTitleBytes))),
      authorLabel ({}, toJuceString (getAuthorName())),
      typeLabel ({}, getTypeText())
{
    for (auto* label : { &titleLabel, &authorLabel, &typeLabel })
    {
        label->setColour (juce::Label::textColourId, getLumenWhiteColour());
        // The title and the type let the mouse through to the card, so a click on them opens it.
        // The author label takes its own clicks, but only with a name to look up.
        label->setInterceptsMouseClicks (label == &authorLabel && label->getText().isNotEmpty(), false);
        addAndMakeVisible (label);
    }

    if (getKind() == FeatureCardKind::Expansion)
        initializeExpansionWidgets();
    else if (actions != nullptr)
        initializeExchangeWidgets();

    for (auto* widget : widgets)
        addAndMakeVisible (widget);

    folderWidget->onClick = [this] { showDetails(); };
    // The argument is not needed, as paint asks for the mouse position itself.
    hoverMouse.onHover = [this] (bool) { repaint(); };
    cardMouse.onRelease = [this] { open(); };
    authorMouse.onRelease = [this] { window.showUserProfile (getAuthorName()); };
    authorMouse.onHover = [this] (bool isOver)
    {
        // Once the pointer has left, the name rests in grey and not in the white it started with.
        authorLabel.setColour (juce::Label::textColourId,
                               isOver ? getLumenLabelHoverColour() : juce::Colour (visitedAuthorColour));
    };

    // Hovering includes the child components, so the card stays lit over its widgets. Clicks do
    // not, so a widget's click is not taken for one on the card.
    addMouseListener (&hoverMouse, true);
    addMouseListener (&cardMouse, false);
    authorLabel.addMouseListener (&authorMouse, false);
    setImageSource (item.image, item.imageUrl);
}

DiscoverBrowserFeatureCard::~DiscoverBrowserFeatureCard()
{
    // These listeners are members and are gone before the component base is destroyed, so they are
    // detached first. The author label needs no such step: it is declared after its listener and
    // so destroyed before it.
    removeMouseListener (&hoverMouse);
    removeMouseListener (&cardMouse);
}

void DiscoverBrowserFeatureCard::initializeExpansionWidgets()
{
    if (findExpansion() != nullptr)
        widgets.push_back (folderWidget.get());
}

void DiscoverBrowserFeatureCard::initializeExchangeWidgets()
{
    // The order matters: the first widget gets the rightmost place, and the folder or audition
    // widget goes to its left.
    widgets.push_back (&actions->downloadWidget);

    if (isFolder())
        widgets.push_back (folderWidget.get());
    else if (actions->canAudition())
        widgets.push_back (&actions->auditionWidget);
}

juce::String DiscoverBrowserFeatureCard::getTypeText() const
{
    const std::string typeWord = typeWords[(size_t) getKind()];
    const auto age = item.showReleaseDate ? describeReleaseAge (item.releaseDate) : "";
    // A date that cannot be read gives an empty age, and then the type stands alone without a
    // separator.
    return age.empty() ? typeWord : typeWord + ageSeparator + age;
}

// A click on an expansion's card opens or repairs the pack, while its details are reached through
// the folder widget. Other kinds show their details either way.
void DiscoverBrowserFeatureCard::open()
{
    if (getKind() != FeatureCardKind::Expansion)
        showDetails();
    else if (auto* expansion = findExpansion())
        ArtistPackItemBase::openOrRepair (window, *expansion);
}

void DiscoverBrowserFeatureCard::paint (juce::Graphics& g)
{
    const DesignScale scale (window.getScale());
    const auto bounds = getLocalBounds().toFloat();

    g.setColour (getLumenDarkColour().brighter (isMouseOver (true) ? hoverBrightness : 0.0f));
    g.fillRoundedRectangle (bounds, cornerRadius);

    drawFittedRoundedImage (g,
                            { scale (pictureMargin), scale (pictureMargin), scale (pictureSize), scale (pictureSize) });

    g.setColour (profileBackgroundColour);
    // At the design height of 298 the line is at 257, between the author, which ends at 248, and
    // the widgets, which start at 264.
    g.drawHorizontalLine ((int) (separatorTop * bounds.getHeight()), separatorLeft * bounds.getWidth(),
                          separatorRight * bounds.getWidth());

    // Drawn last so that it darkens the picture as well. The labels and widgets are children,
    // painted later, and keep their colours.
    if (isDown())
    {
        g.setColour (juce::Colour (pressedColour));
        g.fillRoundedRectangle (bounds, cornerRadius);
    }
}

void DiscoverBrowserFeatureCard::resized()
{
    const DesignScale scale (window.getScale());
    titleLabel.setFont (scale.bold (titleFontHeight));
    authorLabel.setFont (scale.regular (textFontHeight));
    typeLabel.setFont (scale.regular (textFontHeight));

    const float factor = scale (1.0f);
    // The text is measured in scaled pixels, but place expects design units. At a scale of 1.5 a
    // name of 90 pixels becomes 60, and 78 with the slack. The label is thus little wider than the
    // name, and the rest of the line belongs to the card. A scale of zero would divide by zero, so
    // it counts as no width.
    const float nameWidth = factor > 0.0f ? getTextWidth (authorLabel.getFont(), authorLabel.getText()) / factor : 0.0f;
    scale.place (titleLabel, titleArea);
    scale.place (authorLabel, authorArea.withWidth ((int) (nameWidth + authorSlack)));
    scale.place (typeLabel, typeArea);

    // The first widget is placed at 175 and the second at 143.
    auto widgetArea = firstWidgetArea;

    for (size_t index = 0; index < std::min (widgets.size(), numPlacedWidgets); ++index)
    {
        widgets[index]->setBounds (scale (widgetArea).toNearestInt());
        widgetArea.translate (-widgetPitch, 0);
    }
}
