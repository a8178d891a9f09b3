/*
 * Compares the plug-in's editor under Wine with the one on Linux, pixel by pixel, at two scales.
 * For each scale a preset is written, the Linux host draws the reference picture, and the Windows
 * host draws its own from the same preset and audio file. The Windows editor is then left open in
 * a window, which is located on the X display and captured in a screenshot of the whole display.
 * Both Windows pictures must differ clearly from the reference in less than one percent of its
 * pixels.
 */
#include "platform/Files.h"
#include "support/PlayingProcessor.h"
#include "support/ScratchHome.h"
#include "wine/WindowsBuild.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <regex>

using namespace wine;

namespace
{
// The last of these is the time that a window gets to paint itself after it is first listed.
constexpr int hostTimeoutMs = 120000, windowTimeoutMs = 60000, paintingMs = 2000;

/** The default preset, with the editor at that scale. */
std::string makePreset (double scale)
{
    support::PlayingProcessor plugin;
    auto state = plugin.save();

    // Trailing NUL bytes are no part of the JSON text. The empty check comes first because back()
    // needs at least one character.
    while (! state.empty() && state.back() == '\0')
        state.pop_back();

    auto document = nlohmann::json::parse (state);
    document["Session Metadata"]["GUIScalingFactor"] = scale;
    return document.dump();
}

juce::Image readPicture (const platform::Path& file)
{
    // Gives an invalid image when the file is missing or cannot be decoded, so callers check
    // isValid() before they compare.
    return juce::ImageFileFormat::loadFrom (juce::File (file.string()));
}

/** How much of a picture differs clearly from the reference, which is as large as the part of it that is compared. */
double getShareThatDiffers (const juce::Image& reference, const juce::Image& picture, juce::Point<int> origin = {})
{
    // The largest difference of one colour channel must exceed this: 200 against 248 still counts
    // as alike, 200 against 249 does not. Alpha is ignored.
    constexpr int clearly = 48;
    int differing = 0;

    for (int y = 0; y < reference.getHeight(); ++y)
    {
        for (int x = 0; x < reference.getWidth(); ++x)
        {
            // The origin moves the reference over a larger picture. A position outside the picture
            // reads as transparent black, so a missing part counts as different wherever the
            // reference is not dark.
            const auto a = reference.getPixelAt (x, y), b = picture.getPixelAt (origin.x + x, origin.y + y);
            const auto apart = std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                           std::abs (a.getBlue() - b.getBlue()) });
            differing += apart > clearly ? 1 : 0;
        }
    }

    // The reference must not be empty, or this divides zero by zero.
    return (double) differing / (reference.getWidth() * reference.getHeight());
}

/** Where the X display shows a window of Wine's of that size, from xwininfo's list of windows. */
std::optional<juce::Point<int>> findWindow (juce::Rectangle<int> size, std::string& list)
{
    // Filled on failure too, so that the caller can show what was listed.
    list = runNative ({ "xwininfo", "-root", "-tree" }, 10000).output;
    // Matches the width and height, skips the position relative to the parent window, and captures
    // the absolute position after it. In "800x476+0+0  +100+50" that is 100, 50; either coordinate
    // may be negative, as in "+-5".
    const std::regex line (R"(korvex-host\.exe"\)\s+(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+(-?\d+)\+(-?\d+))");

    // The host may own several windows, so the size picks the one wanted; the first match wins.
    for (std::sregex_iterator match (list.begin(), list.end(), line), end; match != end; ++match)
        if (std::stoi ((*match)[1]) == size.getWidth() && std::stoi ((*match)[2]) == size.getHeight())
            return juce::Point (std::stoi ((*match)[3]), std::stoi ((*match)[4]));

    return std::nullopt;
}

class WindowsEditor : public testing::Test
{
protected:
    WindowsEditor()
    {
        // One second of stereo silence. A constructor cannot use the ASSERT macros, so a failed
        // write is reported without stopping here.
        EXPECT_TRUE (platform::writeWavFile (
            folder / "silence.wav",
            platform::AudioFile<float> { .samples = { std::vector<float> (48000), std::vector<float> (48000) },
                                         .sampleRate = 48000,
                                         .bitDepth = 32 }));
        installResourcesUnderWine();
        std::filesystem::create_directories (pictures);
    }

    const platform::Path windowsBuild = getWindowsBuildFolder();
    // In the build folder and not the scratch folder, as these pictures are meant to stay after
    // the test.
    const platform::Path pictures = support::getBuildFolder() / "pictures";
    const support::ScratchFolder folder;
};
} // namespace

// The editor of the Windows VST3 under Wine, in a window of the Windows host: it ends the picture mode, and it looks as
// the Linux editor does in the Linux host, in its own picture and on the X display. The display's picture is kept.
TEST_F (WindowsEditor, OpensInAWindowAndLooksAsOnLinux)
{
    for (const double scale : { 0.5, 1.0 })
    {
        const auto label = "at scale " + std::to_string (scale);
        const auto preset = folder / "scaled.kxup";
        ASSERT_TRUE (platform::replaceFile (preset, makePreset (scale)));

        const auto linuxPicture = folder / "linux.png", windowsPicture = folder / "windows.png";
        const auto linux = runHost ({ support::getBuildFolder() / "plugins/VST3/Quillon Korvex.vst3" }, { "picture" },
                                    { linuxPicture, folder / "silence.wav", preset }, hostTimeoutMs);
        ASSERT_EQ (linux.exitCode, 0) << label << ": " << linux.output;
        const auto reference = readPicture (linuxPicture);
        ASSERT_TRUE (reference.isValid()) << label;

        const auto windows = runHost ({ windowsBuild / "plugins" / windowsVst3, true }, { "picture" },
                                      { windowsPicture, folder / "silence.wav", preset }, hostTimeoutMs);
        ASSERT_EQ (windows.exitCode, 0) << label << ": " << windows.output;
        const auto own = readPicture (windowsPicture);
        ASSERT_TRUE (own.isValid()) << label;
        EXPECT_EQ (own.getBounds(), reference.getBounds()) << label;
        EXPECT_LT (getShareThatDiffers (reference, own), 0.01) << label;

        // The same editor left open, as the X display shows it.
        juce::ChildProcess open;
        // No output streams are requested, so the host cannot stall on a pipe that nobody reads.
        ASSERT_TRUE (open.start (getWineCommand (windowsBuild / "bin/korvex-host.exe",
                                                 { toWindowsPath (windowsBuild / "plugins" / windowsVst3), "open",
                                                   toWindowsPath (folder / "silence.wav"), toWindowsPath (preset) }),
                                 0));

        std::string windowList;
        std::optional<juce::Point<int>> origin;

        // Looks every 200 ms until the window is listed, the host exits or a minute has passed. An
        // early exit of the host thus fails at once instead of using up the time limit.
        for (const auto deadline = juce::Time::getMillisecondCounter() + windowTimeoutMs;
             ! origin && open.isRunning() && juce::Time::getMillisecondCounter() < deadline; juce::Thread::sleep (200))
            origin = findWindow (reference.getBounds(), windowList);

        ASSERT_TRUE (origin) << label << ": no window of the editor's size\n" << windowList;
        // A window is listed before its content is drawn.
        juce::Thread::sleep (paintingMs);

        const auto screen = pictures / ("windows-editor-" + std::to_string ((int) (scale * 100)) + ".png");
        const auto taken = runNative ({ "import", "-window", "root", screen.string() }, 60000);
        // Ends the host before the result is checked, since a failed assertion returns from the
        // test and would leave it running.
        open.kill();
        ASSERT_EQ (taken.exitCode, 0) << taken.output;

        const auto shown = readPicture (screen);
        ASSERT_TRUE (shown.isValid()) << label;
        // The screenshot covers the whole display, so the comparison starts at the window's own
        // corner.
        EXPECT_LT (getShareThatDiffers (reference, shown, *origin), 0.01) << label;
    }
}
