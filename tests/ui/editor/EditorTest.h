#pragma once

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/keys/ProgramKeys.h"
#include "korvex/product/keys/SessionKeys.h"
#include "support/ScratchHome.h"
#include "support/views/ViewTest.h"
#include "ui/editor/KorvexProfilerAudioProcessorEditor.h"
#include "ui/editor/ProductUserInterface.h"

/** The real plug-in in a home folder of its own, with its editor in a real window. The editor's timer is stopped:
    tick() stands in for it. */
class EditorTest : public support::ViewTest
{
protected:
    using Chain = std::vector<ModuleId>;

    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 256;

    EditorTest()
    {
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        processor.setSessionMetadata (SessionKeys::guiScalingFactor, 1.0);
    }

    ~EditorTest() override { close(); }

    void open()
    {
        close();
        editor.reset (dynamic_cast<KorvexProfilerAudioProcessorEditor*> (processor.createEditorIfNeeded()));
        editor->stopTimer();
        support::showOnDesktop (*editor);
        tick();
    }

    void close()
    {
        if (editor != nullptr)
            processor.editorBeingDeleted (editor.get());

        editor.reset();
    }

    /** By default, enough ticks for every view to refresh. */
    void tick (int count = 4)
    {
        for (int i = 0; i < count; ++i)
            editor->timerCallback();

        support::pumpPendingMessages();
    }

    /** Leaves nothing to undo. */
    void setChain (const Chain& chain)
    {
        for (const auto module : getChain())
            processor.removeModule (module, Undoable::no);

        for (const auto module : chain)
            processor.insertModule (module, processor.getHighestModulePosition() + 1, SwitchOn::yes, Undoable::no);

        processor.undoRedoHandler.clear();
    }

    Chain getChain() const
    {
        Chain chain ((size_t) processor.getHighestModulePosition(), ModuleId::none);

        for (const auto& module : ModuleDescriptions::getAll())
            if (const int position = processor.getModulePosition (module.id); position > 0)
                chain[(size_t) position - 1] = module.id;

        return chain;
    }

    /** Plays a 1 kHz tone with these peaks, and gives the last block. */
    juce::AudioBuffer<float> play (float left, float right, int numBlocks)
    {
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;

        for (int n = 0; n < numBlocks * blockSize; ++n)
        {
            const auto tone = (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * n / sampleRate);
            block.setSample (0, n % blockSize, left * tone);
            block.setSample (1, n % blockSize, right * tone);

            if ((n + 1) % blockSize == 0)
                processor.processBlock (block, midi);
        }

        return block;
    }

    juce::AudioProcessorParameter& parameter (int index) { return *processor.getParameters()[index]; }

    template <typename View>
    View& find()
    {
        return *support::findChild<View> (*editor, support::Search::includeHidden);
    }

    support::ScratchHome home;
    KorvexProfilerAudioProcessor processor { createProductUserInterface() };
    std::unique_ptr<KorvexProfilerAudioProcessorEditor> editor;
};
