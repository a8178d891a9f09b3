#pragma once

#include "ui/assistant/MixAssistantPopup.h"
#include "ui/browsers/search/GlobalSearchComponent.h"
#include "ui/exchange/LumenMainComponent.h"
#include "ui/widgets/dialogs/ModalOverlayComponent.h"

class BrowserHost;
class KorvexProfilerAudioProcessor;
class LibraryViews;

/** The editor's views that talk to the exchange: its window, the assistant, and the header's quick search. The
    editor shows and hides them. */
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

    /** The window's close button calls onWindowClosed. */
    ExchangeViews (KorvexProfilerAudioProcessor&, BrowserHost& switchboard, LibraryViews&,
                   std::function<void()> onWindowClosed);
    ~ExchangeViews() override;

    void layout (double scale);

    LumenMainComponent window;
    ModalOverlayComponent overlay;
    MixAssistantPopup assistant;
    GlobalSearchComponent globalSearch;

private:
    void connectSearches (const LibraryViews&);
    void updateArtistPacks();
    void changeListenerCallback (juce::ChangeBroadcaster*) override { updateArtistPacks(); }

    KorvexProfilerAudioProcessor& plugin;
};
