#pragma once

#include "ui/panels/base/PanelLayout.h"
#include "ui/panels/controls/MeterPair.h"
#include "ui/panels/controls/ParameterMenu.h"
#include "ui/widgets/buttons/FilmStripToggleButton.h"
#include "ui/widgets/knobs/FilmStripKnob.h"
#include "ui/widgets/view/AudioApplicationEditor.h"

#include <span>
#include <string_view>

class KorvexProfilerAudioProcessor;

enum class PanelForm
{
    live,
    snapshot ///< built only to be photographed: it rests, with its module switched off
};

/** A surface of a module's size that builds controls from table rows, and owns, binds and places them.
    A derived constructor adds its controls and ends with finishConstruction(). Message thread only. */
class PanelView : public Halden::juce_ext::AudioApplicationEditor
{
public:
    PanelView (KorvexProfilerAudioProcessor&, PanelForm, const juce::String& name);
    ~PanelView() override;

    void refreshView() override;
    void layoutComponents() override;

protected:
    /** Adds a visible child, whose design size is the size that it has now. */
    template <typename Control>
    Control& add (std::unique_ptr<Control> control, int x, int y)
    {
        auto& added = *control;
        adopt (std::move (control), { x, y }, Scaling::sizeAndPosition);
        return added;
    }

    template <typename Control>
    Control& add (std::unique_ptr<Control> control, int x, int y, int width, int height)
    {
        control->setSize (width, height);
        return add (std::move (control), x, y);
    }

    /** Lays a view of the same size over this one. It starts hidden, and only its controls take clicks. */
    template <typename View>
    View& addLayer (std::unique_ptr<View> view)
    {
        auto& added = *view;
        adoptLayer (std::move (view));
        return added;
    }

    /** The title, and the switch that turns the module on. */
    void addHeader (const juce::String& text, int statusParameter, PanelLayout::Title);

    FilmStripKnob& addKnob (const PanelLayout::Knob&);
    FilmStripDetentKnob& addDetentKnob (const PanelLayout::Knob&);
    void addKnobs (std::span<const PanelLayout::Knob>);

    /** Its value label shows and reads the texts that the host gets, which say what plays. */
    void showHostTexts (FilmStripKnob& knob, int parameter);

    /** Knobs whose value labels show and read the host's texts. */
    void addHostTextKnobs (std::span<const PanelLayout::Knob>);

    /** Its value label is always shown. */
    FilmStripKnob& addKnobWithReadout (const PanelLayout::Knob&, const juce::Typeface::Ptr&);

    FilmStripToggleButton& addButton (const PanelLayout::SwitchPicture&, int x, int y);
    FilmStripToggleButton& addSwitch (const PanelLayout::Switch&);
    void addSwitches (std::span<const PanelLayout::Switch>);

    void addCaption (const PanelLayout::Caption&);
    void addCaptions (std::span<const PanelLayout::Caption>);

    MeterPair addMeters (const PanelLayout::Meters&);
    ParameterMenu& addMenu (const PanelLayout::Menu&, ParameterMenu::Choices);

    void finishConstruction() { setDesignSize (PanelLayout::width, PanelLayout::height); }

    bool isSnapshot() const { return form == PanelForm::snapshot; }

    /** These exist once the header has been added. */
    ModuleHeaderLabel& getTitleLabel() const { return *titleLabel; }
    FilmStripToggleButton& getStatusSwitch() const { return *statusSwitch; }
    bool isModuleOn() const { return isOn (statusParameter); }

    float getValue (int parameter) const;
    bool isOn (int parameter) const { return getValue (parameter) >= 0.5f; }

    /** For a knob that is of no use while its section is off. */
    void switchOn (int parameter);

    /** Empty unless the program's entry is a text. Valid until the entry changes. */
    std::string_view getEntryText (const std::string& key) const;
    bool getSessionFlag (const std::string& key) const;

    /** Whether the right meters have a channel of their own to show. */
    bool hasRightChannel (int numChannels) const;

    KorvexProfilerAudioProcessor& korvex;

private:
    enum class Scaling
    {
        sizeAndPosition,
        wholePanel
    };

    struct Child
    {
        std::unique_ptr<juce::Component> component;
        juce::Point<int> centre;
        Scaling scaling;
    };

    void adopt (std::unique_ptr<juce::Component>, juce::Point<int> centre, Scaling);
    void adoptLayer (std::unique_ptr<PanelView>);
    void bindKnob (FilmStripKnob&, const PanelLayout::Knob&);
    KnobListeningValueLabel& addValueLabel (FilmStripKnob&, const PanelLayout::Knob&);

    const PanelForm form;
    std::vector<Child> children;
    std::vector<ParameterMenu*> menus;
    std::vector<KnobListeningValueLabel*> readouts;

    ModuleHeaderLabel* titleLabel = nullptr;
    FilmStripToggleButton* statusSwitch = nullptr;
    int statusParameter = 0;
};
