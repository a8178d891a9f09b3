/*
 * Times typing in the search field and in the user preset browser's filter, and the opening of
 * that browser, against a library of 10000 presets on disk. Each benchmark hands its measuring
 * function to withFullLibrary, which writes the presets, builds a processor with its views, runs
 * the function and deletes the folder. Both functions pass a callback that sets the text to
 * reportTyping, which does the timing.
 */
#include "Benchmark.h"
#include "korvex/product/ProductFolders.h"
#include "korvex/product/PrototypeProgram.h"
#include "support/MessageLoop.h"
#include "support/views/Children.h"
#include "ui/browsers/BrowserViews.h"
#include "ui/look/styles/KorvexLookAndFeel.h"

#include <fstream>

namespace
{
constexpr int numPresets = 10000;

constexpr std::array words { "Clean", "Warm",  "Lead",   "Vocal", "Bright", "Tape", "Crunch",
                             "Room",  "Punch", "Smooth", "Wide",  "Bass",   "Glue" };

void writeLibrary()
{
    auto program = getPrototypeProgram();
    // The fixed seed gives the same names on each run, so that results can be compared.
    juce::Random random (1);
    const auto pickWord = [&] { return std::string (words[(size_t) random.nextInt ((int) words.size())]) + " "; };

    for (int index = 0; index < numPresets; ++index)
    {
        program.setBank (pickWord() + std::to_string (index % 8));
        // The index at the end keeps the names distinct, so no preset overwrites another.
        program.setName (pickWord() + pickWord() + std::to_string (index));

        const auto file = getUserPresetsFolder().getChildFile (program.getBank() + "/" + program.getName() + ".kxup");
        file.getParentDirectory().createDirectory();
        std::ofstream (file.getFullPathName().toStdString()) << program.toJsonText();
    }
}

/** Types a query a few times, and reports its slowest keystroke: in the first pass, and in the best. */
void reportTyping (const std::string& name, const std::function<void (const juce::String&)>& setText)
{
    const juce::String query ("warm vocal 12");
    // One slot for each pass over the 13 prefixes, from "w" to the whole query. Slowest keystrokes
    // of 9, 5 and 6 ms are reported as 9 for the first pass and 5 for the best.
    std::array<double, 3> slowestOfPass {};

    for (auto& slowest : slowestOfPass)
        for (int length = 1; length <= query.length(); ++length)
            slowest = std::max (slowest, bench::measureCpuSeconds ([&] { setText (query.substring (0, length)); }, 1));

    bench::report (name + "-first", slowestOfPass.front() * 1000, "ms");
    bench::report (name, std::ranges::min (slowestOfPass) * 1000, "ms");
}

void withFullLibrary (const std::function<void (BrowserViews&)>& measure)
{
    writeLibrary();

    {
        // This block destroys the views and the processor before the folder is deleted below.
        const juce::SharedResourcePointer<KorvexLookAndFeel> lookAndFeel;
        KorvexProfilerAudioProcessor processor;
        processor.setSessionMetadata ("UserPresetBrowserFilterVisible", true);

        BrowserViews views (processor);
        support::pumpPendingMessages();
        measure (views);
    }

    getUserPresetsFolder().deleteRecursively();
}

void measureSearch (BrowserViews& views)
{
    auto& field = *support::findChild<IconTextEditor> (views.search);

    const auto type = [&] (const juce::String& text)
    {
        // With false the field sends no change message, so the handler is called directly and its
        // work falls inside the timed call.
        field.setText (text, false);
        field.onTextChange();
    };

    reportTyping ("search", type);
    views.search.closeAndClear();
}

void measureFilter (BrowserViews& views)
{
    const auto openSeconds = bench::measureCpuSeconds ([&] { views.showUserPresetBrowser (true, true); }, 1);
    bench::report ("browser-open", openSeconds * 1000, "ms");
    reportTyping ("browser-filter", [&] (const juce::String& text) { views.presets.setSearchText (text); });
}

const bench::Benchmark search ("search", [] { withFullLibrary (measureSearch); });
const bench::Benchmark browserFilter ("browser-filter", [] { withFullLibrary (measureFilter); });
} // namespace
