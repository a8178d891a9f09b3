#pragma once

#include "korvex/product/ProductFolders.h"
#include "korvex/product/keys/ProgramKeys.h"
#include "korvex/product/keys/SessionKeys.h"
#include "support/PlayingProcessor.h"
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

    explicit EditorTest (const juce::String& serviceAddress = {}) : home (serviceAddress)
    {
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
        plugin.setChain (chain);
        processor.undoRedoHandler.clear();
    }

    Chain getChain() const { return plugin.getChain(); }

    void clickSidebarEntry (const juce::String& title)
    {
        support::click (support::getByText<CustomConcertinaPanel::PanelHeader> (find<SidebarComponent>(), title));
        tick();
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
        return support::getChild<View> (*editor, support::Search::includeHidden);
    }

    /** The plug-in reads the exchange's address while it is built. */
    struct Home : support::ScratchHome
    {
        explicit Home (const juce::String& serviceAddress)
        {
            if (serviceAddress.isNotEmpty() && getServiceUrlFile().create())
                getServiceUrlFile().replaceWithText (serviceAddress);
        }
    };

    Home home;
    support::PlayingProcessor plugin { sampleRate, blockSize, createProductUserInterface() };
    KorvexProfilerAudioProcessor& processor = plugin.processor;
    std::unique_ptr<KorvexProfilerAudioProcessorEditor> editor;
};
