/*
 * Plays music through a processor with one EQ while its editor is open, and times what the editor
 * does for each frame. Each turn first processes a frame's worth of audio, untimed, and then times
 * the spectrum's timer callback and a repaint into an image. The median of those times is the
 * result.
 */
#include "Benchmark.h"
#include "korvex/product/ParameterBlocks.h"
#include "support/Music.h"
#include "support/PlayingProcessor.h"
#include "ui/analyser/spectrum/SpectrumComponentV2.h"
#include "ui/editor/ProductUserInterface.h"

namespace
{
constexpr double sampleRate = 48000.0;
// 48000 / 1600 is 30 frames a second, so 90 frames take 3 s of music.
constexpr size_t samplesPerFrame = 1600;
constexpr size_t numFrames = 90;

// Searches depth first, and returns null if the tree holds no spectrum.
SpectrumComponentV2* findSpectrum (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* spectrum = dynamic_cast<SpectrumComponentV2*> (child))
            return spectrum;

        if (auto* deeper = findSpectrum (*child))
            return deeper;
    }

    return nullptr;
}

/** The median frame at the default size: the analysis, and the paint of the spectrum's area with three EQ bands. */
void run()
{
    support::PlayingProcessor plugin (sampleRate, 512, createProductUserInterface());
    plugin.setChain ({ ModuleId::eq1 });

    for (int band = 0; band < EqParameterBlock::numBands; ++band)
        plugin.set (eqParameterBlocks[0].getBand (band).gain, band == 1 ? 0.3f : 0.7f);

    const std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.processor.createEditorIfNeeded());
    editor->addToDesktop (0);
    editor->setVisible (true);

    auto& spectrum = *findSpectrum (*editor);
    spectrum.timerCallback();

    const double seconds = numFrames * samplesPerFrame / sampleRate;
    support::Stereo music { support::makeMusic (seconds, sampleRate, 1), support::makeMusic (seconds, sampleRate, 2) };
    const juce::Image screen (juce::Image::RGB, editor->getWidth(), editor->getHeight(), true);
    std::vector<double> times;

    const auto drawFrame = [&]
    {
        spectrum.timerCallback();

        juce::Graphics g (screen);
        // The paint starts at the editor but is clipped to the spectrum's area, so components
        // behind or over it count only where they overlap it.
        g.reduceClipRegion (editor->getLocalArea (&spectrum, spectrum.getLocalBounds()));
        editor->paintEntireComponent (g, true);
    };

    for (size_t start = 0; start + samplesPerFrame <= music.left.size(); start += samplesPerFrame)
    {
        plugin.process (music, start, samplesPerFrame);
        // A single run, as a second would draw without new audio.
        times.push_back (bench::measureCpuSeconds (drawFrame, 1));
    }

    std::ranges::sort (times);
    // Item 45 of the 90 sorted times, which a few interrupted frames hardly move.
    bench::report ("editor-frame", 1000.0 * times[times.size() / 2], "ms");
    // JUCE expects this call before the editor is deleted, which happens when the function
    // returns.
    plugin.processor.editorBeingDeleted (editor.get());
}

const bench::Benchmark editorFrame ("editor-frame", run);
} // namespace
