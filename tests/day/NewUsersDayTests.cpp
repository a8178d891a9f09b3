/*
 * Takes the built plug-in through a new user's first day, as one test whose steps lean on the
 * files, settings and sign-in that earlier steps left. Session hosts the plug-in and feeds it
 * noise from a timer, while User works the editor with pointer and keys. The outcome is mostly
 * read away from the screen: in the host's parameters, the saved state, the files, and the
 * requests that reached the local service.
 */
#include "day/User.h"
#include "exchange-standin/product/ProductContent.h"
#include "exchange-standin/service/ExchangeService.h"
#include "host/HostedPlugin.h"
#include "korvex/product/keys/SessionKeys.h"
#include "platform/Files.h"
#include "plugin/BuiltPlugins.h"
#include "support/SimulatedGear.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{
using nlohmann::json;

// Places in the full-size editor.
constexpr juce::Point firstEqGainKnob (244, 706), freeSlot (1460, 720), resizeCorner (1593, 945);
// Upwards, as y grows downwards: the knob at 706 is dragged to 646. Subtracting this drags it down
// instead.
constexpr juce::Point knobTravel (0, -60);

// The sidebar's entries at the default size. The gaps between them do not scale.
constexpr juce::Point discoverEntry (60, 68), libraryEntry (60, 104), captureEntry (60, 176), profileEntry (60, 248);
// Halving profileEntry would give (30, 124), which misses the entry because of the fixed gaps.
constexpr juce::Point profileEntryWhenSmallest (40, 184);

constexpr auto eqGain = "PreEq Band1Gain";
// A block of 480 samples lasts 10 ms at this rate but is sent every 20 ms, so the audio runs at
// about half of real time.
constexpr int sampleRate = 48000, blockSize = 480, blockIntervalMs = 20;
constexpr int smallestWidth = 800;

/** The built VST3 in a host that keeps noise running through it. */
class Session final : private juce::Timer
{
public:
    Session()
    {
        plugin.prepare (sampleRate, blockSize);
        startTimer (blockIntervalMs);
    }

    json getState() { return json::parse (plugin.getState().c_str()); }

    // Gives the host's normalised value, from 0 to 1. An unknown name throws, so that it can't
    // pass for a value of 0.
    float getParameter (const char* name)
    {
        for (const auto* parameter : plugin.getInstance().getParameters())
            if (parameter->getName (128) == name)
                return parameter->getValue();

        throw std::runtime_error (std::string ("There is no parameter named ") + name);
    }

    host::HostedPlugin plugin { getBuiltVst3() };

private:
    // Fills the block anew each time, because processBlock leaves its output there. The samples
    // lie between -0.1 and 0.1, and the fixed seed makes the noise the same in every run.
    void timerCallback() override
    {
        for (int channel = 0; channel < block.getNumChannels(); ++channel)
            for (int i = 0; i < blockSize; ++i)
                block.setSample (channel, i, 0.2f * (random.nextFloat() - 0.5f));

        plugin.getInstance().processBlock (block, midi);
    }

    juce::AudioBuffer<float> block { 2, blockSize };
    juce::MidiBuffer midi;
    juce::Random random { 1 };
};

class NewUser : public testing::Test
{
protected:
    NewUser()
    {
        // Where JUCE finds a desktop's file chooser, it would start that in place of its own.
        setenv ("PATH", home.getPath().c_str(), 1);

        // The folder and the service's address are in place before the plug-in is loaded below.
        create_directories (documents);
        EXPECT_TRUE (platform::replaceFile (documents / "lumen_service_url.txt", service.getAddress()));

        session.emplace();
        user.emplace (session->plugin.getInstance());
    }

    // A missing key reads as null, which neither equals 0 nor exceeds 1, so the checks on module
    // positions fail on it or go on waiting.
    json getMetadata (const char* key) { return session->getState()["Metadata"][key]; }

    void waitForFile (const platform::Path& file)
    {
        user->waitFor (file.string(), [&] { return exists (file); });
    }

    void waitForGain (const std::string& description, const std::function<bool (float)>& isExpected)
    {
        user->waitFor (description, [&] { return isExpected (session->getParameter (eqGain)); });
    }

    void buildChain()
    {
        const auto search = Sought::textField().inside (Sought::view ("ModuleSelectorComponent"));
        const auto tile = Sought::view ("ModuleTile");
        // Shows that the reverb is not in the chain yet, so the wait for its position below can
        // only be met by the drag.
        ASSERT_EQ (getMetadata ("ModulePositionReverb"), 0);

        user->click (search);
        user->typeInto (search, "reverb");
        // The tile is sought by class alone, so the drag may start only when the search has left a
        // single one.
        user->waitFor ("one module to be left", [&] { return user->sight.findAll (tile).size() == 1; });
        user->drag (user->waitFor (tile), user->fromDesign (freeSlot));
        user->waitFor ("the reverb to join the chain", [&] { return getMetadata ("ModulePositionReverb") > 1; });
        user->takePicture ("1-chain");
    }

    void editEq()
    {
        user->drag (user->fromDesign (firstEqGainKnob), user->fromDesign (firstEqGainKnob + knobTravel));
        waitForGain ("the host to hear of a boost", [] (float gain) { return gain > 0.55f; });
        user->takePicture ("2-eq");
    }

    void savePreset()
    {
        user->click (libraryEntry);
        user->click (Sought::button ("Save as new preset in current folder"));
        user->waitFor (Sought::button ("OK"));
        // If an alert is open, only its contents are searched, so the field needs no closer
        // description.
        user->typeInto (Sought::textField(), "Warm Vocal");
        user->takePicture ("3-save");
        user->click (Sought::button ("OK"));

        const auto file = documents / "User Presets/New Folder/Warm Vocal.kxup";
        waitForFile (file);
        // Compares the file with the live state, not with a fixed number, as the position depends
        // on where the drop put the module.
        EXPECT_EQ (json::parse (std::ifstream (file))["Metadata"]["ModulePositionReverb"],
                   getMetadata ("ModulePositionReverb"));
        user->takePicture ("3b-saved");
        // The next step drags a knob at a fixed place in the editor, so the presets must be left
        // first.
        user->click (Sought::button ("Exit Presets"));
    }

    void findPreset()
    {
        const auto search = Sought::textField().inside (Sought::view ("GlobalSearchComponent"));
        // Read before the knob is moved away. If it is 0.60, the gain must first fall below 0.55
        // and then come back to within 0.0001 of it, which shows that the preset was really
        // loaded.
        const auto savedGain = session->getParameter (eqGain);

        user->drag (user->fromDesign (firstEqGainKnob), user->fromDesign (firstEqGainKnob - knobTravel));
        waitForGain ("the boost to go", [&] (float gain) { return gain < savedGain - 0.05f; });

        user->click (search);
        user->typeInto (search, "warm");
        user->waitFor (Sought::view ("MyTreeView"));
        user->takePicture ("4-search");
        user->press ("Down Down Down Return"); // Past the section and the folder.
        waitForGain ("the saved boost to return", [&] (float gain) { return std::abs (gain - savedGain) < 1e-4f; });
    }

    // Stands in for the user's hardware: takes the test signal that appears in the documents
    // folder, sends its first channel through a simulated compressor with 300 samples of delay,
    // and writes the result as the recording to import.
    void recordCompressor (const platform::Path& recording)
    {
        const auto signalFile = documents / "Tones/TracerToneV2.wav";
        waitForFile (signalFile);

        constexpr size_t interfaceLatency = 300;
        auto audio = platform::readAudioFile<float> (signalFile).value();
        // The threshold is what the trace must find: -20 dB is halfway along a knob from -40 to 0,
        // so 0.5, and the tolerance of 0.05 is 2 dB.
        const support::PeakHoldingCompressor device ({ .thresholdDb = -20, .ratio = 3, .gainDb = -4, .attackMs = 1 },
                                                     audio.sampleRate);

        audio.samples = { support::recordThrough (device, audio.samples.front(), interfaceLatency) };
        ASSERT_TRUE (platform::writeWavFile (recording, audio));
    }

    void captureCompressor()
    {
        const auto captureView = Sought::view ("TracerComponent");

        user->click (captureEntry);
        user->click (Sought::button ("Compressor").inside (captureView));
        recordCompressor (home / "take.wav");

        user->click (Sought::button ("Import"));
        user->chooseFile ("Choose Wav", "take.wav");
        user->click (Sought::button ("Proceed"));
        user->click (Sought::button ("Trace Mono"));
        user->takePicture ("5-tracing");

        // This button is in the capture view and leads to the naming fields; the Save clicked
        // further down confirms the names. Waiting for Cancel in between makes sure that the
        // fields have come up.
        user->click (Sought::button ("Save").inside (captureView));
        user->waitFor (Sought::button ("Cancel"));
        user->typeInto (Sought::textField(), "Rack");
        user->press ("Tab");
        // Tab moves the focus to the second field. The index does not direct the typing; it only
        // tells typeInto which field to check.
        user->typeInto (Sought::textField(), "Leveller", 1);
        user->takePicture ("6-traced");
        user->click (Sought::button ("Save"));

        // The two names typed above return as folder and file name here, and as the last two parts
        // of the model's name below.
        waitForFile (documents / "Tracer Compressors/Rack/Leveller.kxct");
        EXPECT_EQ (getMetadata ("CompressorModel"), "Ref|Rack|Leveller");

        // The knob runs from -40 to 0 dB.
        user->waitFor ("the host to hear of the device's threshold",
                       [&] { return std::abs (session->getParameter ("Compressor Threshold") - 0.5f) < 0.05f; });
    }

    void signIn()
    {
        user->click (profileEntry);
        user->click (Sought::button ("OK")); // "Please log-in through the account section first."
        user->waitFor (Sought::button ("Sign in"));
        user->typeInto (Sought::textField(), "mara_vale@example.com");
        user->press ("Tab");
        user->typeInto (Sought::textField(), "secret", 1);
        user->click (Sought::button ("Sign in"));

        user->waitFor (Sought::button ("Sign out"));
        user->takePicture ("7-profile");
        EXPECT_EQ (countRequests ("/account/sign_in"), 1u);
    }

    void download()
    {
        user->click (discoverEntry);

        // The first tile is a folder of traces, and the second a signal chain.
        const auto tile = Sought::view ("LumenItem").inside (Sought::view ("LandingPageView"));
        // The index counts matching buttons from 0, so this takes the second one.
        user->click (Sought::button ("Download").inside (tile), 1);
        user->waitFor (Sought::button ("Cancel"));
        user->typeInto (Sought::textField(), "Found");
        user->click (Sought::button ("Save"));
        user->click (Sought::button ("Yes")); // "Open in My Library?"

        user->waitFor (Sought::button ("Exit Presets"));
        user->takePicture ("8-downloaded");
        // This throws if the folder does not exist, so a download that saved nothing fails either
        // way.
        EXPECT_FALSE (is_empty (documents / "User Traces/Found"));
        EXPECT_GE (countRequests ("/v1/actions/download/"), 1u);
        user->click (Sought::button ("Exit Presets"));
    }

    void resize()
    {
        const auto isScaleStored = [&]
        { return session->getState()["Session Metadata"][SessionKeys::guiScalingFactor] == 0.5; };

        // Both places are worked out before the drag begins, from the width at that time: (1593,
        // 945) and (796, 472) in design coordinates.
        user->drag (user->fromDesign (resizeCorner), user->fromDesign (resizeCorner / 2));
        user->waitFor ("the host's window to shrink", [&] { return getHostedWidth() == smallestWidth; });
        user->waitFor ("the size to be stored", isScaleStored);
        user->takePicture ("9-resized");
    }

    void reopen()
    {
        // The old User is destroyed before the new one is made, so this closes the editor and
        // opens it again on the same plug-in.
        user.emplace (session->plugin.getInstance());
        EXPECT_EQ (getHostedWidth(), smallestWidth);

        const auto project = session->plugin.getState();
        // The user refers to the plug-in's editor, so it must go before the session is replaced.
        // The new plug-in then gets the saved state before its editor opens.
        user.reset();
        session.emplace();
        session->plugin.setState (project);
        user.emplace (session->plugin.getInstance());
        EXPECT_EQ (getHostedWidth(), smallestWidth);
        EXPECT_EQ (getMetadata ("CompressorModel"), "Ref|Rack|Leveller");
        user->takePicture ("10-reopened");

        user->click (profileEntryWhenSmallest);
        user->waitFor (Sought::button ("Sign out"));
        // Still the one request from signIn: the new instance is signed in without asking again.
        EXPECT_EQ (countRequests ("/account/sign_in"), 1u);
    }

    int getHostedWidth() const { return user->window.getContentComponent()->getWidth(); }
    size_t countRequests (const char* path) { return service.getServer().getRequests (path).size(); }

    // Members are destroyed from last to first, so the user goes before the session, and the
    // service and the scratch home outlast both.
    const support::ScratchHome home;
    const platform::Path documents = home / "Documents/Quillon/Korvex";
    standin::ExchangeService service { standin::makeProductContent() };
    std::optional<Session> session;
    std::optional<User> user;
};
} // namespace

TEST_F (NewUser, GetsThroughAFirstDayInTheBuiltPlugin)
{
    buildChain();
    editEq();
    savePreset();
    findPreset();
    captureCompressor();
    signIn();
    download();
    // Comes after the steps that click the sidebar, whose places hold at the default size only.
    resize();
    reopen();
}
