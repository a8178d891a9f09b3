#pragma once

#include "ui/widgets/fields/IconTextEditor.h"
#include "ui/widgets/view/AudioApplicationEditor.h"

class KorvexProfilerAudioProcessor;

/** A search field above a tile for each module that is outside the chain. A module joins the chain by a double click,
    by Return in the field, or by being dragged onto the row of panels. */
class ModuleSelectorComponent final : public Halden::juce_ext::AudioApplicationEditor
{
public:
    class ViewportChildComponent;

    static constexpr int designWidth = 196;
    static constexpr int designHeight = 439;

    ModuleSelectorComponent (KorvexProfilerAudioProcessor&, const juce::String& name);
    ~ModuleSelectorComponent() override;

    void tickView() override;
    void layoutComponents() override;
    void afterVisibilityChanged() override;

private:
    class RoundedSearchBarLookAndFeel;
    class RoundedLabelLookAndFeel;

    void setUpSearchField();
    void setFilterText (const juce::String& text);
    void addFirstVisibleModule();
    void fitListHeight();

    const std::unique_ptr<RoundedSearchBarLookAndFeel> searchLookAndFeel;
    const std::unique_ptr<ViewportChildComponent> tileList;
    juce::Viewport viewport;
    IconTextEditor searchField;
    juce::String filterText;
};
