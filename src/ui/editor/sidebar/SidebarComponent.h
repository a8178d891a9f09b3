#pragma once

#include "ui/editor/selector/ModuleSelectorComponent.h"
#include "ui/widgets/concertina/CustomConcertinaPanel.h"

class KorvexProfilerAudioProcessorEditor;

/** The column at the left: entries that switch the editor's main views, and the module selector. It keeps no state:
    the highlighted entry follows from what the editor shows. */
class SidebarComponent final : public Halden::juce_ext::AudioApplicationEditor
{
public:
    /** From top to bottom. */
    enum class Entry
    {
        discover,
        library,
        favourites,
        capture,
        assistant,
        profile,
        softwareUpdate
    };

    SidebarComponent (KorvexProfilerAudioProcessor&, KorvexProfilerAudioProcessorEditor&, const juce::String& name);

    void refreshView() override { updateSelectedEntry(); }
    void tickView() override { tickChild (moduleSelector); }
    void layoutComponents() override;

private:
    void addEntry (Entry, std::unique_ptr<CustomConcertinaPanel::PanelHeader>);
    void entryClicked (Entry);
    /** The views that an entry's click hides before it opens or toggles its own. */
    enum class View
    {
        assistant,
        capture,
        favourites,
        presetTabs,
        exchange
    };

    static std::vector<View> getViewsClosedBy (Entry);
    void closeView (View);
    void openViewOf (Entry);

    std::optional<Entry> findShownEntry() const;
    void updateSelectedEntry();

    KorvexProfilerAudioProcessorEditor& editor;
    CustomConcertinaPanel entries;
    ModuleSelectorComponent moduleSelector;
};
