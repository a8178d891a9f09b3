/*
 * Sets up what the window tests share: a scratch home, a local HTTP service with product content,
 * the real processor, and an editor that holds the exchange window and logs its callbacks as text.
 * A test signs in, opens a view, clicks by visible text and calls settle() before it looks at the
 * outcome. Canned replies built by the helpers at the end can be routed over the service's own
 * answers. Teardown runs from the editor back to the processor, since the window works on the
 * processor it was given.
 */
#pragma once

#include "exchange-standin/product/ProductContent.h"
#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/ProductFolders.h"
#include "lumen/ExchangeFixture.h"
#include "support/views/ViewTest.h"
#include "ui/exchange/common/ExchangeRequests.h"
#include "ui/exchange/common/ExchangeViewport.h"
#include "ui/exchange/discover/SingleCollectionFeature.h"

namespace exchange_test
{
using View = LumenMainComponent::ExchangeViewType;

constexpr auto discoverPath = "/v1/presets/multiple_with_discover";
// Shares its beginning with discoverPath; the question mark tells a list request from one for the
// home view.
constexpr auto listPath = "/v1/presets?";
constexpr auto downloadPath = "/v1/actions/download/";

// A pack that does no work: installing merely changes the status, and waiting returns at once. It
// reports 12 presets but hands out none, so tests can rely on the number but not on the contents.
struct FakePack : ArtistPackInterface
{
    FakePack (std::string packName, std::string artistName) : name (packName), artist (artistName) {}

    std::string getName() const override { return name; }
    std::string getArtistName() const override { return artist; }
    std::string getSubtitle() const override { return "Everyday chains"; }
    std::string getReleaseDate() const override { return {}; }
    juce::Image getImage() const override { return {}; }
    juce::Image getLogoImage() const override { return {}; }
    int getNumPresets() const override { return numPresets; }
    std::vector<std::unique_ptr<PresetInterface>> getPresets() const override { return {}; }
    PackInstallStatus getInstallStatus() const override { return status; }
    // Hands out a reference to the member, so a pack has to outlive whoever keeps it.
    double& getProgress() override { return progress; }
    void startInstall() override { status = PackInstallStatus::installing; }
    void waitWhileInstalling() const override {}

    std::string getDescription() const override
    {
        return "The " + name + " expansion pack offers 12 presets designed to enhance your mixing workflow with "
               + "professional signal chains.";
    }

    std::string name, artist;
    int numPresets = 12;
    PackInstallStatus status = PackInstallStatus::installed;
    double progress = -1.0;
};

/** Holds the exchange window as the editor does, and notes what it is asked for. */
struct ExchangeEditor : support::ViewWindow, PresetListBrowserInterface
{
    // The window gets callbacks that capture this editor, and they write into calls. As exchange
    // is declared after calls and packBrowser, it is destroyed before them.
    explicit ExchangeEditor (KorvexProfilerAudioProcessor& owner)
        : ViewWindow (owner),
          exchange (
              &owner, owner.lumenManager, *this, &packBrowser, [this] { calls.add ("exit"); }, "Exchange")
    {
        exchange.openMyLibrary = [this] { calls.add ("library"); };
        exchange.setTopLeftPosition (197, 61);
        show (exchange);
    }

    void closePackBrowser() override {}
    void showPackContents (const std::string& packName) override { calls.add ("pack " + packName); }
    // A dash stands for no text at all, which keeps that case apart from an empty search text in
    // the log.
    void showPackBrowser (std::optional<std::string> text) override { calls.add ("packs " + text.value_or ("-")); }

    juce::StringArray calls;
    juce::Component packBrowser;
    LumenMainComponent exchange;
};

/** The real processor and the exchange window, pointed at the stand-in service. */
struct ExchangeWindowFixture : support::ViewTest
{
    // The service address is on disk before the processor is built, and old sessions are gone, so
    // the processor starts signed out and finds the local service.
    ExchangeWindowFixture()
    {
        clearSessions();
        getServiceUrlFile().create();
        getServiceUrlFile().replaceWithText (service.getAddress());

        processor = std::make_unique<KorvexProfilerAudioProcessor>();
        openEditor();
    }

    ~ExchangeWindowFixture() override
    {
        // The editor refers to the processor and goes first. Messages still queued are then
        // delivered while the service and the scratch home exist, and the sessions are cleared
        // last.
        editor.reset();
        processor.reset();
        support::pumpPendingMessages();
        clearSessions();
    }

    LumenMainComponent& window() const { return editor->exchange; }

    void openEditor() { editor = std::make_unique<ExchangeEditor> (*processor); }

    void signIn (const char* identity) const
    {
        // An empty text means success. A failed ASSERT leaves this function but not the calling
        // test, which runs on signed out.
        ASSERT_EQ (processor->lumenManager.getAccountTokenProvider().signIn (identity, "secret"), "");
    }

    /** Waits for the requests under way, and for those that their results start. */
    static void settle()
    {
        // One round ends the requests under way; two more cover requests started by their results.
        // A longer chain would need more rounds.
        for (int round = 0; round < 3; ++round)
        {
            support::pumpPendingMessages();
            ASSERT_TRUE (support::waitForProgressWindows());
        }
    }

    void openDiscover (const char* identity = tom) const
    {
        signIn (identity);
        window().showDiscoverHome();
        settle();
    }

    void openList (LumenSortOrder sortOrder, const std::string& text = "") const
    {
        window().showSearchResults (sortOrder, text);
        settle();
    }

    // Packs add up over several calls, and the window is handed the complete set each time. It
    // gets raw pointers, which stay valid because a std::list does not move its elements when it
    // grows.
    void addPacks (std::initializer_list<const char*> names, const char* artist = "Mara Vale")
    {
        for (const auto* name : names)
            packs.emplace_back (name, artist);

        std::vector<ArtistPackInterface*> pointers;

        for (auto& pack : packs)
            pointers.push_back (&pack);

        window().setArtistPacks (pointers);
    }

    template <typename Type = juce::Component>
    static Type& get (juce::Component& root, const juce::String& text)
    {
        return support::getByText<Type> (root, text);
    }

    SingleCollectionFeature& row (const juce::String& title) const
    {
        return get<SingleCollectionFeature> (window(), title);
    }

    LumenItem& tile (const juce::String& name) const { return get<LumenItem> (window(), name); }

    // Compares whole texts: part of a label's text is not a match.
    bool shows (const juce::String& text) const { return support::getShownTexts (window()).contains (text); }

    template <typename Type>
    static size_t count (juce::Component& root)
    {
        return support::findChildren<Type> (root).size();
    }

    static void clickAndSettle (juce::Component& root, const juce::String& buttonText)
    {
        support::clickButton (root, buttonText);
        settle();
    }

    void scrollTo (int y) const { support::getChild<ExchangeViewport> (window()).setViewPosition (0, y); }

    /** For a person to look at; the pause lets the pictures of the items arrive. */
    void takePicture (const juce::String& name) const
    {
        support::pumpFor (150);
        support::renderToPng (*editor, "exchange-" + name);
    }

    // Order matters here. Members are destroyed from the bottom up, so the window goes before the
    // packs it points to, and the processor before the service it talks to. The server reference
    // needs the service above it.
    const support::ScratchHome home;
    standin::ExchangeService service { standin::makeProductContent() };
    standin::HttpServer& server = service.getServer();
    std::list<FakePack> packs;
    std::unique_ptr<KorvexProfilerAudioProcessor> processor;
    std::unique_ptr<ExchangeEditor> editor;
};

inline Json makeItem (const std::string& id, const std::string& name, const std::string& author = "mara_vale")
{
    return { { "id", id }, { "name", name }, { "entity_type", "full_signal_chain" }, { "user_name", author } };
}

// The page size stays 36 however few items are passed. A routed page also keeps its page number,
// whichever page was asked for.
inline Json makePage (const Json& items, int currentPage = 1, int totalPages = 1)
{
    return { { "items", items }, { "current_page", currentPage }, { "total_pages", totalPages }, { "page_size", 36 } };
}

// The detail text is what the tests expect to find again in the alert.
inline Reply makeRefusal()
{
    return jsonReply ({ { "detail", "Not today" } }, 400);
}
} // namespace exchange_test
