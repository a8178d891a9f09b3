#include "ui/browsers/BrowserTest.h"

#include "korvex/presets/PresetFixtures.h"
#include "korvex/product/ProductFolders.h"

#include <juce_cryptography/juce_cryptography.h>

using namespace support;
using Halden::Json;

namespace
{
Json makeProfile (const char* name, const char* category, const char* colour, const char* effects)
{
    auto document = makeProgramDocument (name, 0.25);
    // The assignment replaces the whole metadata object. Category, colour and effects vary between
    // profiles, the other texts are the same for each. The quotation marks around the notes are
    // part of the text.
    document["Metadata"] = { { "TraceCategory", category }, { "TracePreamp", colour },
                             { "TraceCompressor", "Opto" }, { "TraceMasterEq", "Passive" },
                             { "TraceEffect", effects },    { "TraceNotes", "\"Start low\"" } };
    return document;
}

// The checksum is taken from the same bytes that are written to disk, so the entry and the file
// agree.
Json describeFile (const std::string& name, const std::string& bytes)
{
    return { { "filename", name },
             { "checksum", juce::SHA256 (bytes.data(), bytes.size()).toHexString().toStdString() } };
}
} // namespace

BrowserTest::BrowserTest()
{
    // An announced pack would rebuild the rows at a moment of its own.
    service.getServer().route ("GET", "/v1/user_announcements", standin::Reply { 404 });

    // Creating the file also makes its parent folders, which an empty home does not have yet.
    getServiceUrlFile().create();
    getServiceUrlFile().replaceWithText (service.getAddress());
    restartPlugin();
}

BrowserTest::~BrowserTest()
{
    // An open menu may still refer to the views, so it is dismissed before they are destroyed.
    juce::PopupMenu::dismissAllActiveMenus();
    closePlugin();
}

void BrowserTest::closePlugin()
{
    // The views refer to the processor and lie in the window, so they go first and the processor
    // last. On the first start all three are null and the resets do nothing.
    views.reset();
    window.reset();
    processor.reset();
    pumpPendingMessages();
    // The sessions are reached through static functions and not owned by the processor, so a login
    // would otherwise carry over to the next instance.
    LumenSession::getAccountSession().clear();
    LumenSession::getUserSession().clear();
}

void BrowserTest::restartPlugin()
{
    // The home folder and the service are kept, so the new instance starts with whatever the last
    // one saved.
    closePlugin();
    processor = std::make_unique<KorvexProfilerAudioProcessor>();
    window = std::make_unique<ViewWindow> (*processor);
    reopenEditor();
}

void BrowserTest::reopenEditor()
{
    // The old views are destroyed before the new ones are made, so the two sets never exist
    // together. A destroyed component also takes itself out of the window, which stays.
    views.reset();
    views = std::make_unique<BrowserViews> (*processor);

    for (auto* browser : views->getBrowsers())
    {
        browser->setTopLeftPosition (204, 71);
        // Added without being made visible: a browser appears once the test shows it, whereas the
        // search is shown at once.
        window->addChildComponent (browser);
    }

    views->tabs.setTopLeftPosition (197, 61);
    window->addChildComponent (views->tabs);
    views->search.setTopLeftPosition (558, 14);
    window->show (views->search);
}

void BrowserTest::store (ProgramType type, const std::string& folder, const std::string& name,
                         const Metadata& metadata) const
{
    // Indexed by the number of the program type, so the order here must follow the order of that
    // enumeration.
    constexpr std::array presetTypes { ProgramValues::userPreset, ProgramValues::signalChainPreset,
                                       ProgramValues::compressorPreset, ProgramValues::modelPreset };
    auto program = makeProgram (0.5f, presetTypes[(size_t) type]);

    for (const auto& [key, text] : metadata)
        program.setMetadataValue (key, text);

    // Trace folders are created before the save, while a user preset goes straight to its manager.
    if (type != ProgramType::userPreset)
        processor->bankStore->createTraceFolder (folder);

    // An empty text means success; otherwise the message appears in the failure. The assertion
    // ends this helper, not the test.
    ASSERT_EQ (getManager (type).saveProgram (program, folder, name), "");
}

void BrowserTest::addPack (bool withFiles) const
{
    // The values repeat on purpose of counting: Vocals twice and Drums once, Tape twice and Tube
    // once, and one profile with two effects in a single text.
    const auto profiles = Json::array ({ makeProfile ("Air", "Vocals", "Tube", "Plate, Delay"),
                                         makeProfile ("Body", "Vocals", "Tape", "Delay"),
                                         makeProfile ("Crush", "Drums", "Tape", "N/A") });
    const auto bank = makeBankDocument ("Studio", "Korvex - Tracer", profiles).dump();

    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (juce::Image (juce::Image::RGB, 8, 8, true), png);
    // The length is passed along because PNG data contains zero bytes, at which a plain C string
    // would end.
    const std::string picture (static_cast<const char*> (png.getData()), png.getDataSize());

    const Json metadata { { "id", "studio" },
                          { "version", 1 },
                          { "_filename_in_bucket", "studio" },
                          { "files",
                            { { "bank_file", describeFile ("pack.bank", bank) },
                              { "image_file", describeFile ("cover.png", picture) } } } };

    const auto content = Halden::juce_ext::toPath (getUserContentFolder());
    writeFile (content / "Studio.kxjs", metadata.dump());

    if (withFiles)
    {
        // The folder has the lower-case name from the metadata, unlike "Studio.kxjs" beside it.
        // The difference counts on file systems that distinguish case.
        writeFile (content / "studio" / "pack.bank", bank);
        writeFile (content / "studio" / "cover.png", picture);
    }

    auto& packs = *processor->profilesManager;
    // Held by reference, so that the wait below sees the status change while messages are
    // delivered.
    const auto& pack = packs.getPack (packs.loadPackFile (getUserContentFolder().getChildFile ("Studio.kxjs")));
    const auto wanted = withFiles ? PackInstallStatus::installed : PackInstallStatus::installing;
    ASSERT_TRUE (pumpUntil ([&] { return pack.getInstallStatus() == wanted; }));
}

void BrowserTest::fillLibrary() const
{
    // The pack comes first, since the presets in "Rock" name its profiles in their metadata.
    addPack();

    store (ProgramType::userPreset, "Rock", "Lead 10", { { "ProfilePack", "Studio" }, { "ProfileName", "Air" } });
    store (ProgramType::userPreset, "Rock", "Lead 9", { { "ProfilePack", "Studio" }, { "ProfileName", "Body" } });
    store (ProgramType::userPreset, "Rock", "Room", { { "ProfilePack", "Studio" }, { "ProfileName", "Crush" } });
    store (ProgramType::userPreset, "Jazz", "Smooth Lead");
    store (ProgramType::userPreset, "Jazz", "Warm");
    store (ProgramType::userPreset, "Jazz", "Default");

    const Metadata texts { { "TraceCategory", "Foley" },
                           { "TracePreamp", "Tube" },
                           { "TraceCompressor", "FET" },
                           { "TraceNotes", "Default" } };

    store (ProgramType::userTrace, "Gear", "'90s Drive", texts);
    // "Rack" in "Gear" exists as a compressor trace and as a tracer model, so folder and name
    // alone do not identify a program.
    store (ProgramType::compressorTrace, "Gear", "Rack", texts);
    store (ProgramType::tracerModel, "Gear", "Rack", texts);
    tick();
}

void BrowserTest::signIn() const
{
    ASSERT_EQ (processor->lumenManager.getAccountTokenProvider().signIn ("mara_vale@example.com", "secret"), "");
    processor->lumenManager.autoLoginManager->refreshLoginIfNeeded (false);
}

void BrowserTest::tick() const
{
    pumpPendingMessages();

    // Changes already announced are delivered first, so this tick acts on them. The two rounds
    // afterwards deliver what the tick posts and what handling that posts in turn. The search and
    // the tabs get messages but no tick of their own.
    for (auto* browser : views->getBrowsers())
        TableBrowser::tickChild (*browser);

    pumpPendingMessages();
    pumpPendingMessages();
}

// Reads the shown rows in their order from the browser's data, not from painted cells, so nothing
// has to be scrolled into view.
BrowserTest::Texts BrowserTest::getColumn (const TableBrowser& browser, int columnId)
{
    Texts texts;

    for (int row = 0; row < browser.getRows().getNumShown(); ++row)
        texts.push_back (browser.getRows().getShown (row)->getText (columnId).toStdString());

    return texts;
}

juce::Point<int> BrowserTest::getCell (juce::Component& view, int columnId, int row)
{
    auto& table = getTable (view);
    // The cell position is relative to the table component, scrolling included, and is then
    // converted to the view's coordinates, which the mouse helpers expect.
    return view.getLocalPoint (&table, table.getCellPosition (columnId, row, true).getCentre());
}

void BrowserTest::clickHeart (juce::Component& view, int columnId, int row)
{
    const auto cell = getCell (view, columnId, row);
    // The pointer goes 30 pixels aside first, so that it really moves onto the cell even if it
    // already rested there.
    moveMouse (view, cell.translated (30, 0));
    moveMouse (view, cell);
    click (view, cell);
}

void BrowserTest::choose (const juce::String& menuItem) const
{
    ASSERT_TRUE (chooseMenuItem (menuItem)) << menuItem << " in " << getMenuItems().joinIntoString ("|");
    tick();
}
