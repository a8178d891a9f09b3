/*
 * Opens, resizes, renders and closes the real editor window, and checks its size, its painting and
 * the messages that it shows. The scale is session metadata that is read at opening, so cases
 * store it and then call open(), which closes an earlier editor first. Rendered pictures are
 * searched for transparent pixels to find places that no view has painted. The missing database
 * library is tested in child processes, since its message appears once per process.
 */
#include "korvex/presets/PresetFixtures.h"
#include "resources/BuiltArchive.h"
#include "support/WithoutSqlCipher.h"
#include "ui/editor/EditorTest.h"
#include "ui/look/images/CustomImageCache.h"

#include <thread>

using namespace support;

namespace
{
class EditorWindow : public EditorTest
{
protected:
    // The host's normalised values, in parameter order. They are compared exactly, so a control
    // that writes back a slightly rounded value is noticed.
    std::vector<float> getParameterValues() const
    {
        std::vector<float> values;

        for (const auto* hostParameter : processor.getParameters())
            values.push_back (hostParameter->getValue());

        return values;
    }
};
} // namespace

TEST_F (EditorWindow, OpensAtTheStoredScaleWithinItsLimits)
{
    // The full size is 1600 by 952, and the scale is kept between 0.5 and 1: 0.01 gives 800 by
    // 476, and 1e30 gives the full size. A value that is no number falls back to 0.75, which is
    // 1200 by 714.
    const std::pair<Halden::Json, juce::Point<int>> cases[] {
        { 0.75, { 1200, 714 } },
        { 0.01, { 800, 476 } },
        { 1e30, { 1600, 952 } },
        { "large", { 1200, 714 } },
    };

    for (const auto& [scale, size] : cases)
    {
        processor.setSessionMetadata (SessionKeys::guiScalingFactor, scale);
        open();
        EXPECT_EQ (editor->getLocalBounds().getBottomRight(), size) << scale;
    }

    EXPECT_EQ (find<HeaderComponent>().getPosition(), juce::Point (148, 0));
}

TEST_F (EditorWindow, ComesBackAtTheSizeThatItsCornerGaveIt)
{
    open();
    auto& corner = find<juce::ResizableCornerComponent>();
    // The drag does not follow the window's proportions, yet the height has to stay at 952 / 1600
    // of the width, give or take a pixel.
    drag (corner, { -333, -200 }, juce::Point (12, 12));
    EXPECT_LT (editor->getWidth(), 1400);
    EXPECT_NEAR (editor->getHeight(), editor->getWidth() * 952.0 / 1600.0, 1.0);

    // 1600 * (803 / 1600.0) lies just below 803.
    editor->setSize (803, 478);
    tick();
    open();
    EXPECT_EQ (editor->getLocalBounds(), juce::Rectangle (803, 478));
}

TEST_F (EditorWindow, SessionValuesOfTheWrongKindDoNoHarm)
{
    // An array fits none of the kinds of value that the settings use.
    for (const auto& [key, value] : SessionKeys::getDefaults())
        processor.setSessionMetadata (key, Halden::Json::array ({ 1 }));

    open();
    // 1200 is the width at the default scale of 0.75, so the unusable value was passed over.
    EXPECT_EQ (render (*editor).getWidth(), 1200);
}

TEST_F (EditorWindow, NeitherOpeningNorALoadChangesAParameter)
{
    plugin.setFullChain();
    // A fixed seed gives the same values on each run.
    juce::Random random (7);
    auto preset = processor.currentProgram;

    for (const auto& module : ModuleDescriptions::getAll())
        for (const int index : module.parameterIndices)
            preset.setParameterValue (index, random.nextFloat());

    processor.loadProgram (preset);
    // The reference is what the parameters hold after the load, before an editor exists that could
    // change them.
    const auto loaded = getParameterValues();

    open();
    tick (20);
    EXPECT_EQ (getParameterValues(), loaded);

    // The default program comes in between, so that the second load really changes the controls
    // while they are on screen.
    processor.loadDefaultProgram();
    tick();
    processor.loadProgram (preset);
    tick (20);
    EXPECT_EQ (getParameterValues(), loaded);
    // Controls that follow a load must not record it as an edit by the user.
    EXPECT_FALSE (processor.undoRedoHandler.canUndo());
}

TEST_F (EditorWindow, OpensAndClosesWhileAudioRuns)
{
    // The chain is set before the audio thread starts, so that the two do not overlap.
    plugin.setFullChain();

    // The jthread asks for the stop and joins when the case ends, before the fixture takes the
    // processor down. play() keeps its buffers local, so the threads share the processor alone.
    const std::jthread audio (
        [this] (std::stop_token stop)
        {
            while (! stop.stop_requested())
                play (0.5f, 0.5f, 1);
        });

    for (int i = 0; i < 6; ++i)
    {
        open();
        EXPECT_TRUE (processor.isEditorOpen());
        render (*editor);
        close();
        EXPECT_FALSE (processor.isEditorOpen());
    }
}

TEST_F (EditorWindow, CoversItsWholeAreaAtBothEndsOfItsRange)
{
    using enum ModuleId;
    setChain ({ eq1, color, compressor, delay, reverb, limiter });
    open();

    for (const bool isLarge : { true, false })
    {
        editor->setSize (isLarge ? 1600 : 800, isLarge ? 952 : 476);
        processor.setSessionMetadata (SessionKeys::showGlobalControls, isLarge);

        // 20 rounds of 6 blocks are 30720 samples, or 0.64 s, with one tick after each round so
        // that the meters and curves have something to draw.
        for (int i = 0; i < 20; ++i)
        {
            play (0.5f, 0.3f, 6);
            tick (1);
        }

        auto& tiles = getChild<juce::Viewport> (find<ModuleSelectorComponent>());
        tiles.setViewPositionProportionately (0.0, isLarge ? 0.0 : 0.2);

        renderToPng (*editor, isLarge ? "editor-largest" : "editor-smallest");
        // A transparent pixel is one that nothing has painted.
        EXPECT_EQ (countPixels (render (*editor), juce::Colours::transparentBlack), 0);
    }
}

TEST_F (EditorWindow, EveryViewCoversTheWindowAtEachScale)
{
    using enum ModuleId;
    setChain ({ eq1, color, compressor, limiter, gate });

    for (const double scale : { 0.5, 0.75, 1.0 })
    {
        processor.setSessionMetadata (SessionKeys::guiScalingFactor, scale);
        open();
        play (0.5f, 0.3f, 40);

        // The order counts, as each entry starts from the view that the one before it left open:
        // the assistant's closes the update view, and the settings open over the assistant.
        const std::pair<juce::String, std::function<void()>> views[] {
            { "modules", [] {} },
            { "library", [this] { clickSidebarEntry ("My Library"); } },
            { "favourites", [this] { clickSidebarEntry ("My Favorites"); } },
            { "capture", [this] { clickSidebarEntry ("Capture My Gear"); } },
            { "update", [this] { clickSidebarEntry ("Update"); } },
            { "assistant",
              [this]
              {
                  clickButton (find<SoftwareUpdateViewComponent>(), "Close");
                  clickSidebarEntry ("Mix Assistant");
              } },
            // The header lies above the assistant's dimming, and its popup takes the assistant's place.
            { "settings", [this] { clickButton (find<HeaderComponent>(), "Settings"); } },
        };

        for (const auto& [name, show] : views)
        {
            show();
            tick();
            renderToPng (*editor, "editor-" + name + "-" + juce::String (scale));
            EXPECT_EQ (countPixels (render (*editor), juce::Colours::transparentBlack), 0) << name << " " << scale;
        }
    }
}

// A host state that cannot be read gives the default program, which the editor says at its next opening, or at once.
TEST_F (EditorWindow, SaysThatTheHostsStateCouldNotBeRead)
{
    const auto saved = plugin.save();
    // Losing its last 40 bytes makes the state unreadable.
    const auto truncated = saved.substr (0, saved.size() - 40);
    const juce::String expected = "Error: The host's saved state could not be read.\nThe plug-in started from Default.";

    for (const double scale : { 0.5, 0.75, 1.0 })
    {
        processor.setSessionMetadata (SessionKeys::guiScalingFactor, scale);
        // No editor is open yet, so the message has to wait until open().
        plugin.restore (truncated);
        open();

        auto& alert = getAlert ("Error");
        EXPECT_TRUE (editor->getLocalBounds().contains (alert.getBoundsInParent())) << scale;
        renderToPng (*editor, "editor-unreadable-state-" + juce::String (scale));
        EXPECT_EQ (answerAlert ("OK"), expected);

        // A state that can be read brings no alert.
        plugin.restore (saved);
        tick();
        EXPECT_EQ (findAlert(), nullptr) << scale;

        // With the editor open, the alert has to appear without a tick.
        plugin.restore (truncated);
        EXPECT_EQ (answerAlert ("OK"), expected);
        // Closes the editor, so that the next round starts with a restore that has no editor
        // again.
        close();
    }

    // Each message has been shown and answered, so none is left for a later opening.
    open();
    EXPECT_EQ (findAlert(), nullptr);
}

#ifndef _WIN32
// The other half of the test below: a process whose system has no SQLCipher that it can load, at the scale given.
TEST_F (EditorWindow, OpenedWithoutSqlCipher)
{
    // In an ordinary run this returns at once and passes; the rest runs in the processes that the
    // next test starts.
    if (! support::runsWithoutSqlCipher())
        return;

    // The variable that marks such a process also carries the scale.
    const auto scale = std::stod (support::getVariable (support::withoutSqlCipherVariable));
    processor.setSessionMetadata (SessionKeys::guiScalingFactor, scale);
    open();

    auto& alert = getAlert ("Error");
    EXPECT_TRUE (editor->getLocalBounds().contains (alert.getBoundsInParent()));
    renderToPng (*editor, "editor-without-sqlcipher-" + juce::String (scale));
    EXPECT_EQ (answerAlert ("OK"), "Error: The encrypted database library (SQLCipher) is missing or cannot be used.\n"
                                   "Favourites are not kept after the plug-in closes, and no usage is reported.");

    // Once in the process: neither this editor's next opening nor another instance's editor says it again.
    open();
    EXPECT_EQ (findAlert(), nullptr);

    support::PlayingProcessor other { sampleRate, blockSize, createProductUserInterface() };
    // Declared after its processor, so it is deleted first. The fixture does not look after this
    // editor, so the case itself tells the processor before the deletion.
    const std::unique_ptr<juce::AudioProcessorEditor> otherEditor (other.processor.createEditorIfNeeded());
    support::showOnDesktop (*otherEditor);
    support::pumpPendingMessages();
    EXPECT_EQ (findAlert(), nullptr);
    other.processor.editorBeingDeleted (otherEditor.get());
}

TEST_F (EditorWindow, SaysOnceThatTheDatabaseLibraryIsMissing)
{
    // Each scale needs a process of its own, because a second opening in the same one would stay
    // silent.
    for (const auto* scale : { "0.5", "0.75", "1" })
    {
        const auto output = support::runWithoutSqlCipher ("EditorWindow.OpenedWithoutSqlCipher", false, scale);
        // The count matters: a filter that matched no test would not report one as passed.
        EXPECT_NE (output.find ("[  PASSED  ] 1 test."), std::string::npos) << output;
    }
}
#endif

TEST_F (EditorWindow, PacksGiveTheProductsLogoAsTheViewsPictureCacheHoldsIt)
{
    auto& packs = *processor.profilesManager;
    const auto& pack =
        packs.getPack (packs.loadPackFile (writeInstalledPack ({ makeProgramDocument ("Bright", 0.5) })));
    open();

    BuiltArchive archive ("Korvex.rsc");
    const auto bytes = archive.read (ProgramBankReference::logoImageName);
    // Decoded straight from the archive, without the cache, to have an independent picture to
    // compare with.
    const auto expected = juce::PNGImageFormat::loadFrom (bytes.getData(), bytes.getSize());
    ASSERT_TRUE (expected.isValid());

    const auto logo = pack.getLogoImage();
    EXPECT_TRUE (areIdentical (logo, expected));
    // A juce::Image is a handle to shared pixel data, so equal pointers mean one picture in
    // memory, where equal contents could still be two.
    EXPECT_EQ (logo.getPixelData(),
               CustomImageCache::getImage (ProgramBankReference::logoImageName)->getImage().getPixelData())
        << "the cache's own picture, not a second copy";
}
