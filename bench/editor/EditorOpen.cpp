#include "Benchmark.h"
#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "ui/editor/ProductUserInterface.h"

namespace
{
constexpr int laterRuns = 5;

/** From the host's request to the end of the first full paint. Closing is not counted. */
double measureOpeningMs (juce::AudioProcessor& processor)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor;

    const double seconds = bench::measureSeconds (
        [&]
        {
            editor.reset (processor.createEditorIfNeeded());
            bench::keep (editor->createComponentSnapshot (editor->getLocalBounds()));
        });

    processor.editorBeingDeleted (editor.get());
    return 1000.0 * seconds;
}

void run()
{
    KorvexProfilerAudioProcessor processor (createProductUserInterface());
    processor.prepareToPlay (48000.0, 256);

    bench::report ("editor-open-first", measureOpeningMs (processor), "ms");

    double least = std::numeric_limits<double>::infinity();

    for (int i = 0; i < laterRuns; ++i)
        least = std::min (least, measureOpeningMs (processor));

    bench::report ("editor-open-again", least, "ms");
}

const bench::Benchmark editorOpen ("editor-open", run);
} // namespace
