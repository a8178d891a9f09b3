#include "korvex/product/keys/ProgramKeys.h"
#include "plugin/BuiltPlugins.h"
#include "plugin/PluginUnderTest.h"
#include "support/MessageLoop.h"
#include "support/Signals.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <dlfcn.h>

namespace
{
constexpr size_t numTracks = 8;
constexpr size_t numAudioThreads = 4;
constexpr int numAutomatedParameters = 233, changesPerBlock = 4;
constexpr int blockSize = 256;
constexpr double sampleRates[] { 44100, 96000, 48000 };

/** An instance, played with automation by one of the host's audio threads. */
class Track
{
public:
    Track (PluginFormat format, unsigned seed) : plugin (PluginUnderTest::load (format)), random (seed)
    {
        prepare (48000);
    }

    /** The one call that hosts keep apart from the blocks. */
    void prepare (double sampleRate)
    {
        isSuspended = true;
        const std::scoped_lock lock (blockMutex);
        plugin->prepare (sampleRate, blockSize);
        isSuspended = false;
    }

    void playBlock()
    {
        if (isSuspended)
            return;

        const std::scoped_lock lock (blockMutex);

        for (int change = 0; change < changesPerBlock; ++change)
            plugin->setParameter (draw (numAutomatedParameters), (float) draw (101) / 100);

        const auto noise = support::makeNoise<float> ((size_t) draw (blockSize) + 1, 0.3);
        const auto output = plugin->process ({ noise, noise });

        numBadBlocks += ! support::isFinite (output[0]) || ! support::isFinite (output[1]);
        numBlocks.fetch_add (1, std::memory_order_relaxed); // Ordering here would hide races from the sanitizer.
    }

    int getNumBlocks() const { return numBlocks.load (std::memory_order_relaxed); }

    const std::unique_ptr<PluginUnderTest> plugin;
    int numBadBlocks = 0;

private:
    int draw (int limit) { return (int) (random() % (unsigned) limit); }

    std::mutex blockMutex;
    std::atomic<bool> isSuspended { false };
    std::atomic<int> numBlocks { 0 };
    std::mt19937 random;
};

/** The same session with every module in the chain, in a random order. */
std::string withFullChain (const std::string& state, unsigned seed)
{
    auto session = nlohmann::json::parse (state.c_str());
    auto modules = ProgramKeys::modulePositions;
    std::ranges::shuffle (modules, std::mt19937 (seed));

    for (int position = 1; const auto& module : modules)
        session.at ("Metadata").at (module.key) = position++;

    return session.dump() + '\0';
}

class Stress : public testing::TestWithParam<PluginFormat>
{
protected:
    void startAudioThreads()
    {
        const auto play = [this] (std::stop_token stop, size_t firstTrack)
        {
            // The pause stands for the wait for the audio device.
            for (; ! stop.stop_requested(); std::this_thread::sleep_for (std::chrono::milliseconds (2)))
                for (auto index = firstTrack; index < numTracks && ! isPaused.load (std::memory_order_relaxed);
                     index += numAudioThreads)
                    tracks[index]->playBlock();
        };

        for (size_t thread = 0; thread < numAudioThreads; ++thread)
            audioThreads.emplace_back (play, thread);
    }

    /** Runs the host's message loop until the track has played on. */
    void letPlay (const Track& track)
    {
        const int enough = track.getNumBlocks() + 20;

#ifdef KORVEX_SANITIZED
        // Here a frame of an editor takes longer than the display's refresh interval. JUCE's Linux message loop
        // delivers until its queue is empty, which it never is while the audio keeps the analysers moving, so a call
        // into it would not return. The tracks play while no message is delivered, then pause until the editors
        // have caught up. The pause is relaxed: it must not order the accesses that the sanitizer watches.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes (2);

        while (track.getNumBlocks() < enough && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));

        EXPECT_GE (track.getNumBlocks(), enough);
        isPaused.store (true, std::memory_order_relaxed);
        track.plugin->idle();
        support::pumpFor (100);
        isPaused.store (false, std::memory_order_relaxed);
#else
        EXPECT_TRUE (support::pumpUntil (
            [&]
            {
                track.plugin->idle();
                return track.getNumBlocks() >= enough;
            }));
#endif
    }

    PluginUnderTest::Stereo playInNewInstance() const
    {
        const auto plugin = PluginUnderTest::load (GetParam());
        const auto noise = support::makeNoise<float> (4096, 0.3);
        plugin->prepare (48000, 512);
        return plugin->process ({ noise, noise });
    }

    const support::ScratchHome home;
    std::vector<std::unique_ptr<Track>> tracks;
    std::atomic<bool> isPaused { false };
    std::vector<std::jthread> audioThreads;
};
} // namespace

INSTANTIATE_TEST_SUITE_P (Formats, Stress, testing::Values (PluginFormat::vst3, PluginFormat::vst2),
                          [] (const auto& test) { return test.param == PluginFormat::vst3 ? "Vst3" : "Vst2"; });

TEST_P (Stress, EightInstancesPlayThroughAutomationLoadsRateChangesAndEditors)
{
    const auto undisturbed = playInNewInstance();

    for (unsigned seed = 0; seed < numTracks; ++seed)
        tracks.push_back (std::make_unique<Track> (GetParam(), seed));

    const auto defaultState = tracks.front()->plugin->getState();
    startAudioThreads();

    // Each editor stays open until the next one has opened.
    for (unsigned index = 0; index < numTracks; ++index)
    {
        auto& track = *tracks[index];
        auto& previous = *tracks[(index + numTracks - 1) % numTracks]->plugin;

        track.plugin->openEditor();
        track.plugin->setState (withFullChain (defaultState, index));
        letPlay (track);

        if (index > 0)
            previous.closeEditor();

        track.prepare (sampleRates[index % std::size (sampleRates)]);
        letPlay (track);

        previous.setState (index % 2 == 0 ? track.plugin->getState() : defaultState);
    }

    tracks.back()->plugin->closeEditor();
    audioThreads.clear();

    for (const auto& track : tracks)
        EXPECT_EQ (track->numBadBlocks, 0);

    tracks.clear();

    // JUCE's host keeps a VST3 library until it shuts down.
    EXPECT_EQ (dlopen (getBuiltVst2().c_str(), RTLD_LAZY | RTLD_NOLOAD), nullptr);
    EXPECT_EQ (playInNewInstance(), undisturbed);
}
