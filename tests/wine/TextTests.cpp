#include "platform/Files.h"
#include "plugin/BuiltPlugins.h"
#include "support/ScratchHome.h"
#include "wine/WindowsBuild.h"

#include <gtest/gtest.h>

#include <iostream>
#include <limits>
#include <sstream>

using namespace wine;

// The texts that a Windows host shows and reads back are those of a Linux host: the Windows build formats and reads
// numbers through another C library, and its plug-ins through their own wrappers of each format.
namespace
{
constexpr int hostTimeoutMs = 300000;
constexpr int shownDifferences = 20;

// Positions a 400th apart, among them the quarters: a text cut short or rounded otherwise shows at some of them.
constexpr int steps = 400, shownPositions = steps + 1;

// As users type them: a choice with its units, in another case, as a digit; numbers with units, spaces, exponents or
// ties of rounding; texts that name no value.
const char* const typedTexts[] { "24 dB/oct", "24dB/OCT", " 36 ",  "1",     "0",      "steep",     "on",
                                 "OFF ",      "",         "-6 dB", "-12DB", "INF db", "4:1",       "off",
                                 "maybe",     "0.125",    "2.5e1", "-0",    "1,5",    "12.345 ms", "99999" };

/** One line of what korvex-host's "texts" writes. */
struct Line
{
    std::string index, name, kind, position, text, units, readPosition, readText;
};

std::vector<Line> readLines (const platform::Path& file)
{
    std::vector<Line> lines;
    std::istringstream content (platform::readFile (file, std::numeric_limits<std::uintmax_t>::max()).value_or (""));

    for (std::string line; std::getline (content, line);)
    {
        std::istringstream fields (line);
        auto& read = lines.emplace_back();

        for (auto* field : { &read.index, &read.name, &read.kind, &read.position, &read.text, &read.units,
                             &read.readPosition, &read.readText })
            std::getline (fields, *field, '\t');
    }

    return lines;
}

std::string join (const Line& line)
{
    return line.index + " " + line.name + " | " + line.kind + " " + line.position + " | \"" + line.text + "\" "
           + line.units + " | read as " + line.readPosition + " \"" + line.readText + "\"";
}

class WindowsTexts : public testing::Test
{
protected:
    WindowsTexts()
    {
        std::string typed;

        for (const char* text : typedTexts)
            typed += std::string (text) + '\n';

        EXPECT_TRUE (platform::replaceFile (folder / "typed.txt", typed));
        installResourcesUnderWine();
    }

    std::vector<Line> writeTexts (const PluginFile& plugin)
    {
        const auto output = folder / (std::to_string (++runs) + ".txt");
        const auto outcome =
            runHost (plugin, { "texts", std::to_string (steps) }, { output, folder / "typed.txt" }, hostTimeoutMs);
        EXPECT_EQ (outcome.exitCode, 0) << plugin.file << ": " << outcome.output;
        return readLines (output);
    }

    const platform::Path windowsBuild = getWindowsBuildFolder();
    const support::ScratchFolder folder;
    int runs = 0;
};

struct Format
{
    const char* name;
    platform::Path onLinux;
    const char* onWindows;
    int parameters; ///< VST3 adds its bypass
};
} // namespace

// Every parameter at each position: the text and units that a host shows, and the position and text that the text
// typed back gives; then each typed text from either end of the range. Line for line as the Linux plug-in, in each
// format.
TEST_F (WindowsTexts, EveryParameterShowsAndReadsBackAsOnLinuxInBothFormats)
{
    const Format formats[] { { "VST3", getBuiltVst3(), windowsVst3, 234 },
                             { "VST2", getBuiltVst2(), windowsVst2, 233 } };
    std::cout << "\n| Format | Parameters | Shown texts | Typed texts | Lines that differ |\n|---|---|---|---|---|\n";

    for (const auto& format : formats)
    {
        const auto onLinux = writeTexts ({ format.onLinux });
        const auto onWindows = writeTexts ({ windowsBuild / "plugins" / format.onWindows, true });
        ASSERT_EQ (onLinux.size(), (size_t) format.parameters * (shownPositions + 2 * std::size (typedTexts)))
            << format.name;
        ASSERT_EQ (onWindows.size(), onLinux.size()) << format.name;

        int differences = 0, notReadBack = 0;

        for (size_t i = 0; i < onLinux.size(); ++i)
        {
            if (join (onLinux[i]) != join (onWindows[i]) && ++differences <= shownDifferences)
                ADD_FAILURE() << format.name << "\n  Linux:   " << join (onLinux[i])
                              << "\n  Windows: " << join (onWindows[i]);

            // A text shown, typed back, shows itself again.
            if (onWindows[i].kind == "shown at" && onWindows[i].readText != onWindows[i].text
                && ++notReadBack <= shownDifferences)
                ADD_FAILURE() << format.name << " does not show a text typed back: " << join (onWindows[i]);
        }

        std::cout << "| " << format.name << " | " << format.parameters << " | " << format.parameters * shownPositions
                  << " | " << format.parameters * 2 * std::size (typedTexts) << " | " << differences << " |"
                  << std::endl;
        EXPECT_EQ (notReadBack, 0) << format.name;
        EXPECT_EQ (differences, 0) << format.name;
    }
}

// A choice reads its text with or without its units and in any case; a text that names no value, a digit among
// them, leaves the parameter where it was.
TEST_F (WindowsTexts, AChoiceReadsItsTextInAnyFormAndNothingElse)
{
    struct Case
    {
        const char* parameter;
        const char* typed;
        const char* shown; ///< afterwards from either end; none: where it was
    };

    const Case cases[] {
        { "PreEq HPSlope", "24 dB/oct", "24" }, { "PreEq HPSlope", "24dB/OCT", "24" },
        { "PreEq HPSlope", " 36 ", "36" },      { "PreEq HPSlope", "1", nullptr },
        { "PreEq HPSlope", "steep", nullptr },  { "Deesser Listen", "on", "On" },
        { "Deesser Listen", "OFF ", "Off" },    { "Deesser Listen", "1", nullptr },
        { "Deesser Listen", "0", nullptr },     { "Cassette Warble Status", "maybe", nullptr },
        { "Limiter Ceiling", "", nullptr },
    };

    for (const auto& [format, plugin] : { std::pair ("VST3", windowsVst3), std::pair ("VST2", windowsVst2) })
    {
        const auto lines = writeTexts ({ windowsBuild / "plugins" / plugin, true });

        for (const auto& [parameter, typed, shown] : cases)
        {
            int found = 0;

            for (const auto& line : lines)
            {
                if (line.name != parameter || line.kind != "typed from" || line.text != typed)
                    continue;

                ++found;

                // Where it was is the end that it was typed from.
                const auto& read = shown != nullptr ? line.readText : line.readPosition;
                const std::string expected = shown != nullptr ? shown : line.position;
                EXPECT_EQ (read, expected) << format << ": " << join (line);
            }

            EXPECT_EQ (found, 2) << format << ": " << parameter << " \"" << typed << "\"";
        }
    }
}
