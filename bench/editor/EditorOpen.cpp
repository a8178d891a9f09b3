#include "Benchmark.h"
#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "ui/editor/ProductUserInterface.h"

namespace
{
constexpr int laterRuns = 5;

struct Opening
{
    double wallMs, cpuMs;
};

/** From the host's request to the end of the first full paint. Closing is not counted. */
Opening measureOpening (juce::AudioProcessor& processor)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor;

    const auto openAndPaint = [&]
    {
        editor.reset (processor.createEditorIfNeeded());
        bench::keep (editor->createComponentSnapshot (editor->getLocalBounds()));
    };

    double cpuSeconds = 0.0;
    const double wallSeconds = bench::measureSeconds ([&] { cpuSeconds = bench::measureCpuSeconds (openAndPaint, 1); });

    processor.editorBeingDeleted (editor.get());
    return { 1000.0 * wallSeconds, 1000.0 * cpuSeconds };
}

void run()
{
    KorvexProfilerAudioProcessor processor (createProductUserInterface());
    processor.prepareToPlay (48000.0, 256);

    // The wall time includes waiting for the pictures, which other threads are still decoding.
    const auto first = measureOpening (processor);
    bench::report ("editor-open-first", first.wallMs, "ms");
    bench::report ("editor-open-first-cpu", first.cpuMs, "ms");

    double least = std::numeric_limits<double>::infinity();

    for (int i = 0; i < laterRuns; ++i)
        least = std::min (least, measureOpening (processor).wallMs);

    bench::report ("editor-open-again", least, "ms");
}

const bench::Benchmark editorOpen ("editor-open", run);
} // namespace
