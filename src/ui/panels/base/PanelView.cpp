/*
 * Builds module panels from the rows of PanelLayout and keeps them laid out and up to date. The
 * add methods create a control, bind it to its parameter where it has one, and pass it on to be
 * stored with its centre in design pixels. layoutComponents later turns those centres into bounds.
 * The lists of menus and readouts hold plain pointers to components owned elsewhere in the panel,
 * and refreshView goes through them.
 */
#include "ui/panels/base/PanelView.h"

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "ui/look/Fonts.h"
#include "ui/look/images/CustomImageCache.h"
#include "ui/panels/controls/PanelColours.h"

namespace
{
constexpr unsigned ticksPerRefresh = 4;

constexpr int headerY = 25;
constexpr int titleHeight = 36;
constexpr int statusSwitchX = 20;
constexpr PanelLayout::SwitchPicture statusPicture { "ButtonOnOff.png", 0.2f };

constexpr std::array knobStrips { "KnobModuleRow1.png", "KnobModuleRow2.png", "KnobModuleRow3.png",
                                  "KnobModuleRow4.png" };
constexpr float knobScale = 0.4693f;
constexpr int captionBelowKnob = 35;

constexpr int valueLabelWidth = 64;
constexpr int valueLabelHeight = 24;
const juce::BorderSize<int> valueLabelBorder { 1, 5, 1, 5 };
constexpr int readoutWidth = 60;
// A share of the label's height and not a size: 12.5 / 24 is about 0.52.
constexpr float readoutFontProportion = 12.5f / valueLabelHeight;

constexpr int meterWidth = 3;
constexpr int meterOffset = 5;

const CachedResampledImage* getStrip (const PanelLayout::Knob& row)
{
    // Strips count from 1, so strip 1 is index 0. A strip of 0 wraps round to a huge index, and
    // at() throws for it just as it does for 5.
    return CustomImageCache::getImage (knobStrips.at ((size_t) row.strip - 1));
}
} // namespace

PanelView::PanelView (KorvexProfilerAudioProcessor& owner, PanelForm panelForm, const juce::String& name)
    : AudioApplicationEditor (owner, name),
      korvex (owner),
      form (panelForm)
{
    refreshDivisor = ticksPerRefresh;
}

PanelView::~PanelView() = default;

void PanelView::refreshView()
{
    // Menus and readouts are refreshed by hand here; knobs and switches are bound to their
    // parameters through attachments.
    for (auto* menu : menus)
        menu->refresh();

    for (auto* readout : readouts)
        readout->refresh();
}

void PanelView::layoutComponents()
{
    auto& helper = getResizeHelper();

    for (const auto& [component, centre, scaling] : children)
    {
        switch (scaling)
        {
            // Ordinary controls are scaled around their design centre, while a layer simply takes
            // the panel's full size and ignores its centre.
            case Scaling::sizeAndPosition: helper.setScaledBounds (*component, centre.x, centre.y); break;
            case Scaling::wholePanel: component->setBounds (getLocalBounds()); break;
        }
    }
}

void PanelView::adopt (std::unique_ptr<juce::Component> component, juce::Point<int> centre, Scaling scaling)
{
    // This adds the component hidden. Ordinary controls are shown at once, but a whole-panel layer
    // stays hidden until someone shows it.
    addChildComponent (*component);
    component->setVisible (scaling == Scaling::sizeAndPosition);
    // The list owns the component through its pointer. The component does not move when the list
    // grows, so references returned by the add methods remain valid.
    children.push_back ({ std::move (component), centre, scaling });
}

void PanelView::adoptLayer (std::unique_ptr<PanelView> view)
{
    // The layer itself lets clicks through to what lies beneath, while its child controls still
    // receive theirs.
    view->setInterceptsMouseClicks (false, true);
    adopt (std::move (view), {}, Scaling::wholePanel);
}

void PanelView::addHeader (const juce::String& text, int parameter, PanelLayout::Title title)
{
    statusParameter = parameter;
    titleLabel = &add (std::make_unique<ModuleHeaderLabel> (text), title.x, headerY, title.width, titleHeight);
    statusSwitch = &addSwitch ({ parameter, statusSwitchX, headerY, statusPicture });

    // A snapshot shows the switch as off, whatever the module's state. This follows the binding in
    // addSwitch, and without notification no listener takes it for a click.
    if (isSnapshot())
        statusSwitch->setToggleState (false, juce::dontSendNotification);
}

FilmStripKnob& PanelView::addKnob (const PanelLayout::Knob& row)
{
    auto& knob = add (std::make_unique<FilmStripKnob> (getStrip (row)), row.x, row.y);
    bindKnob (knob, row);

    // A labelY of 0 means that the knob has no value label.
    if (row.labelY > 0)
        addValueLabel (knob, row);

    return knob;
}

FilmStripDetentKnob& PanelView::addDetentKnob (const PanelLayout::Knob& row)
{
    auto& knob = add (std::make_unique<FilmStripDetentKnob> (getStrip (row)), row.x, row.y);
    // The row must have a range, which is read without a test. It needs a real labelY too, since
    // the label is added in any case.
    knob.setDetentRange (row.range->minimum, row.range->maximum);
    bindKnob (knob, row);
    addValueLabel (knob, row);
    return knob;
}

void PanelView::addKnobs (std::span<const PanelLayout::Knob> rows)
{
    for (const auto& row : rows)
        addKnob (row);
}

// Lets the parameter itself format and parse the label's text, in place of the row's range. The
// knob must already have its value label.
void PanelView::showHostTexts (FilmStripKnob& knob, int parameter)
{
    auto& label = *knob.getValueLabel();
    auto& host = *korvex.getParameters()[parameter];
    label.valueToText = [&host] (float position) { return host.getText (position, 0); };
    // A decimal comma is turned into a point before parsing, so "1,5" is read as "1.5".
    label.textToValue = [&host] (const juce::String& text)
    { return host.getValueForText (text.replaceCharacter (',', '.')); };
    // Comes last, so that the label's text is rebuilt with the new functions.
    label.refresh();
}

void PanelView::addHostTextKnobs (std::span<const PanelLayout::Knob> rows)
{
    // These rows need a labelY above 0, since addKnob otherwise makes no label for showHostTexts
    // to change.
    for (const auto& row : rows)
        showHostTexts (addKnob (row), row.parameter);
}

// A readout is a value label that stays visible, without border or background, and is refreshed
// with the view.
FilmStripKnob& PanelView::addKnobWithReadout (const PanelLayout::Knob& row, const juce::Typeface::Ptr& typeface)
{
    auto& knob = add (std::make_unique<FilmStripKnob> (getStrip (row)), row.x, row.y);
    bindKnob (knob, row);

    auto& readout = addValueLabel (knob, row);
    readout.setSize (readoutWidth, valueLabelHeight);
    readout.setBorderScaled ({});
    readout.setKeepVisible (true);
    // addValueLabel returns its label hidden, so it has to be shown again here.
    readout.setVisible (true);
    readout.setFontScaled (makeFont (typeface), readoutFontProportion);
    readout.setTextColour (PanelColours::readout);
    readout.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    readout.setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    readouts.push_back (&readout);
    return knob;
}

void PanelView::bindKnob (FilmStripKnob& knob, const PanelLayout::Knob& row)
{
    // The size is set by a transform, so the knob's own bounds stay in unscaled units.
    knob.setTransform (juce::AffineTransform::scale (knobScale));
    addSliderWithAttachment (knob, row.parameter);

    // The caption's centre is 35 below the knob's: a knob at y 100 has its caption at 135.
    if (row.caption != nullptr)
        addCaption ({ row.caption, row.x, row.y + captionBelowKnob, row.captionWidth });
}

KnobListeningValueLabel& PanelView::addValueLabel (FilmStripKnob& knob, const PanelLayout::Knob& row)
{
    auto owned = std::make_unique<KnobListeningValueLabel>();
    // The reference is taken before ownership moves to adopt, which leaves the pointer empty.
    auto& label = *owned;
    label.setSize (valueLabelWidth, valueLabelHeight);
    label.setBorderScaled (valueLabelBorder);
    label.setAlwaysOnTop (true);

    // With a range the label maps the knob's position to those limits, curve, decimals and units.
    // Without one it is attached with no mapping from the row.
    if (const auto& range = row.range)
        knob.attachValueLabelWithMapper (
            &label, { range->minimum, range->maximum, range->curve, range->decimals, range->units });
    else
        knob.attachValueLabel (&label);

    // Scaled as the knobs are, so that neighbours stay apart and the text keeps its room. It shows while it is used.
    adopt (std::move (owned), { row.x, row.labelY }, Scaling::sizeAndPosition);
    // Has to follow adopt, which makes a control of this scaling visible.
    label.setVisible (false);
    return label;
}

// Binds no parameter. Callers that need one use addSwitch, while the lock and remove switches set
// their own onClick.
FilmStripToggleButton& PanelView::addButton (const PanelLayout::SwitchPicture& picture, int x, int y)
{
    auto button =
        std::make_unique<FilmStripToggleButton> (CustomImageCache::getImage (picture.image), picture.inverted);
    button->setTransform (juce::AffineTransform::scale (picture.scale));
    return add (std::move (button), x, y);
}

FilmStripToggleButton& PanelView::addSwitch (const PanelLayout::Switch& row)
{
    auto& button = addButton (row.picture, row.x, row.y);
    addButtonWithAttachment (button, row.parameter);
    return button;
}

void PanelView::addSwitches (std::span<const PanelLayout::Switch> rows)
{
    for (const auto& row : rows)
        addSwitch (row);
}

void PanelView::addCaption (const PanelLayout::Caption& row)
{
    add (std::make_unique<CustomModuleGUILabel> (row.text, row.style), row.x, row.y, row.width, row.height);
}

void PanelView::addCaptions (std::span<const PanelLayout::Caption> rows)
{
    for (const auto& row : rows)
        addCaption (row);
}

MeterPair PanelView::addMeters (const PanelLayout::Meters& row)
{
    const auto addMeter = [&] (int x) -> VectorVerticalMeter&
    {
        auto meter = std::make_unique<VectorVerticalMeter> (PanelColours::meterTop, PanelColours::meterBottom,
                                                            juce::Colours::transparentBlack, row.segments);
        meter->setFillsFromTop (row.fill == PanelLayout::Fill::downwards);
        // Clicks on a meter go to whatever lies behind it.
        meter->setInterceptsMouseClicks (false, false);
        return add (std::move (meter), x, row.y, meterWidth, row.height);
    };

    // The left meter comes first. For x = 114 the centres are 109 and 119, which leaves 7 design
    // pixels between two meters 3 wide.
    return { addMeter (row.x - meterOffset), addMeter (row.x + meterOffset) };
}

ParameterMenu& PanelView::addMenu (const PanelLayout::Menu& row, ParameterMenu::Choices choices)
{
    auto menu = std::make_unique<ParameterMenu> (korvex, std::move (choices));
    // The plain pointer is stored before the menu is moved on, as the local pointer is empty
    // afterwards.
    menus.push_back (menu.get());
    return add (std::move (menu), row.x, row.y, row.width, ModuleTextButton::designHeight);
}

float PanelView::getValue (int parameter) const
{
    // This is the normalised value from 0 to 1, not the one shown to the user.
    return processor.getParameters()[parameter]->getValue();
}

void PanelView::switchOn (int parameter)
{
    // A parameter that is already on is not written, so repeated calls start no further gestures.
    if (! isOn (parameter))
        writeParameter (processor, parameter, 1.0f, Gesture::with);
}

std::string_view PanelView::getEntryText (const std::string& key) const
{
    // An entry that is not a string gives a null pointer and so an empty view. The result is no
    // copy: use it only while the string it came from exists unchanged.
    const auto* text = korvex.getProgramMetadata (key).get_ptr<const std::string*>();
    return text != nullptr ? std::string_view (*text) : std::string_view();
}

bool PanelView::getSessionFlag (const std::string& key) const
{
    return Halden::json::asBool (korvex.getSessionMetadata (key));
}

bool PanelView::hasRightChannel (int numChannels) const
{
    // Mono routing counts as a single channel, even when the buffer has two.
    return numChannels > 1 && korvex.getRoutingMode() != RoutingMode::mono;
}
