#pragma once

#include "ui/assistant/MixAssistantPopup.h"
#include "ui/browsers/search/GlobalSearchComponent.h"
#include "ui/exchange/LumenMainComponent.h"
#include "ui/widgets/dialogs/ModalOverlayComponent.h"

class KorvexProfilerAudioProcessor;
class LibraryViews;

/** The editor's views that talk to the exchange: its window, the assistant, and the header's quick search. */
class ExchangeViews final : private juce::ChangeListener
{
public:
    /** What the sidebar opened last, wherever the user has gone in the window since. */
    enum class Page
    {
        none,
        discover,
        ownProfile
    };

    ExchangeViews (KorvexProfilerAudioProcessor&, LibraryViews&);
    ~ExchangeViews() override;

    void layout (double scale);

    /** Page::none closes the window, and so does asking again for the open page while the landing view shows. */
    void showLumenView (Page);
    Page getPage() const { return lumenViewPage; }

    void setAssistantVisible (bool shouldBeVisible) { assistant.setVisible (shouldBeVisible); }
    void toggleAssistant() { setAssistantVisible (! isAssistantVisible()); }
    bool isAssistantVisible() const { return assistant.isVisible(); }

private:
    // The editor stacks these among its other views; everyone else goes through the operations above.
    friend class KorvexProfilerAudioProcessorEditor;

    LumenMainComponent window;
    ModalOverlayComponent overlay;
    MixAssistantPopup assistant;
    GlobalSearchComponent globalSearch;

    void connectSearches (const LibraryViews&);
    void updateArtistPacks();
    void changeListenerCallback (juce::ChangeBroadcaster*) override { updateArtistPacks(); }

    KorvexProfilerAudioProcessor& plugin;
    Page lumenViewPage = Page::none;
};
