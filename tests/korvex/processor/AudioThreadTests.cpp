/*
 * Plays audio on one thread while another loads presets, and checks that the playing thread
 * neither uses the heap nor waits for the load. The first test loads over and over and counts heap
 * operations during playback. The second stops a load halfway, from a listener, and demands that
 * playback finishes in the meantime. Both use the same playback, which changes parameters before
 * each block.
 */
#include "support/AllocationCounter.h"
#include "support/ModelDocuments.h"
#include "support/PlayingProcessor.h"

#include <gtest/gtest.h>

#include <future>

using namespace support;

namespace
{
constexpr size_t blockSize = 64;

/** Plays blocks, moving every parameter in turn before them as a host does. */
class AutomatedPlayback
{
public:
    explicit AutomatedPlayback (PlayingProcessor& pluginToPlay) : plugin (pluginToPlay) {}

    void playBlock()
    {
        // Eight parameters move per block, and the running index wraps round so that each gets its
        // turn. The generator has its default seed, so the values, steps of 0.01 from 0 to 1,
        // repeat in each run.
        for (int change = 0; change < 8; ++change)
            plugin.set (nextIndex++ % ParameterIndex::count, (float) (random() % 101) / 100);

        // Processing overwrites the block, so the noise is copied in again each time. The copy
        // goes into existing storage and needs no heap.
        std::ranges::copy (noise.left, block.left.begin());
        std::ranges::copy (noise.right, block.right.begin());
        plugin.process (block, 0, blockSize);
        wasFinite = wasFinite && isFinite (block.left) && isFinite (block.right);
    }

    bool wasFinite = true;

private:
    PlayingProcessor& plugin;
    const Stereo noise = makeStereoNoise (blockSize);
    Stereo block = noise;
    std::mt19937 random;
    int nextIndex = 0;
};

/** Runs an action in the middle of a load, while the loading thread holds every lock that it takes. */
struct DuringLoad final : Halden::ProgrammableComponent::ParameterChangeListener
{
    void componentParameterChanged (Halden::ProgrammableComponent&, int, float) override {}

    void componentProgramEntryChanged (Halden::ProgrammableComponent&, const std::string& key,
                                       const Halden::Json&) override
    {
        // The loading thread calls this itself, so the load cannot go on until the action returns.
        if (key == ProgramKeys::reverbModel)
            action();
    }

    std::function<void()> action;
};
} // namespace

TEST (AudioThread, NeverTouchesTheHeapWhileAutomationRunsAndPresetsLoad)
{
    PlayingProcessor plugin (48000, blockSize);
    auto& processor = plugin.processor;
    const auto plain = plugin.save();

    plugin.setFullChain();
    processor.setProgramMetadata (ProgramKeys::saturationModel, ProgramValues::modelTracer);
    processor.setProgramMetadata (ProgramKeys::tracerSaturationDescription, makeDelayModel (8).dump());
    processor.setProgramMetadata (ProgramKeys::compressorModel, ProgramValues::modelSsl);
    processor.setProgramMetadata (ProgramKeys::routing, ProgramValues::routingMonoToStereo);
    ASSERT_TRUE (processor.setProgramMetadata (ProgramKeys::reverbModel, "Heaven/Chamber 1/Medium.wav"));
    const auto rich = plugin.save();

    processor.setEditorOpen (true);
    processor.analysers.waveform.setShowing (true);
    processor.analysers.spectrum.setShowing (true);
    processor.analysers.spectrum.setWindow (2048, 512);

    AutomatedPlayback playback (plugin);
    std::atomic<bool> isLoading { true };
    std::atomic<int> numBlocks { 0 };

    const auto playWhileLoading = [&]
    {
        for (; isLoading; ++numBlocks)
            playback.playBlock();
    };

    // The counting starts inside the new thread. The loads on this thread do allocate, so only the
    // playing thread's operations may be counted.
    auto heapOperations = std::async (std::launch::async, [&] { return countHeapOperations (playWhileLoading); });

    for (int round = 0; round < 8; ++round)
    {
        plugin.restore (round % 2 == 0 ? plain : rich);

        if (round % 4 == 3)
            processor.loadProfile (processor.profilesManager->getProfilePrototype());

        // The target is fixed once, when the loop starts, so at least 100 more blocks are played
        // after each load. Spectrum frames are read meanwhile, as an open editor would.
        for (const int enough = numBlocks + 100; numBlocks < enough; std::this_thread::yield())
            processor.analysers.spectrum.readFrame ([] (const auto&) {});
    }

    // This must come before get(), which waits for the playing loop to end.
    isLoading = false;
    EXPECT_EQ (heapOperations.get(), 0);
    EXPECT_TRUE (playback.wasFinite);
}

TEST (AudioThread, PlaysAndAutomatesWhileALoadStandsStill)
{
    // The listener is not removed from the engine, so it is declared before the plugin and
    // destroyed after it.
    DuringLoad listener;
    PlayingProcessor plugin (48000, blockSize);
    plugin.setFullChain();

    AutomatedPlayback playback (plugin);
    std::future<void> played;
    // Only the action changes this value, so the test also fails if the load never reaches the
    // listener.
    auto status = std::future_status::deferred;

    const auto playBlocks = [&]
    {
        for (int block = 0; block < 100; ++block)
            playback.playBlock();
    };

    listener.action = [&]
    {
        played = std::async (std::launch::async, playBlocks);
        // The time limit turns a deadlock into a failed test: after 60 seconds the load goes on
        // and releases what the playing thread waits for.
        status = played.wait_for (std::chrono::seconds (60));
    };

    plugin.processor.engine.addListener (&listener);
    plugin.restore (plugin.save());
    EXPECT_EQ (status, std::future_status::ready);
}
