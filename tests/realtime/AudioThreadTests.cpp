#include "host/HostWindow.h"
#include "host/HostedPlugin.h"
#include "plugin/BuiltPlugins.h"
#include "support/AllocationCounter.h"
#include "support/MessageLoop.h"
#include "support/Signals.h"

#include <gtest/gtest.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#if __has_include(<pluginterfaces/vst2.x/aeffectx.h>)
#include <pluginterfaces/vst2.x/aeffectx.h>
#define KORVEX_TEST_HOSTS_VST2 1
#endif

#include <cstring>

namespace
{
namespace vst = Steinberg::Vst;
using Steinberg::int32, Steinberg::tresult, Steinberg::TUID;

constexpr double sampleRate = 48000;
constexpr int maximumBlockSize = 512, numBlocks = 100, changesPerBlock = 4;

/** Hosts vary the length of their blocks; one of none only moves parameters. */
constexpr int blockLengths[] { 512, 64, 1, 333, 0 };

struct Case
{
    const char* name;
    bool isVst3;
    int numInputs, numOutputs;
};

void PrintTo (const Case& test, std::ostream* stream)
{
    *stream << test.name;
}

/** Each bus arrangement that the plug-in takes, in each format. */
constexpr Case cases[] {
    { "Vst3_StereoToStereo", true, 2, 2 },  { "Vst3_MonoToStereo", true, 1, 2 },  { "Vst3_MonoToMono", true, 1, 1 },
    { "Vst2_StereoToStereo", false, 2, 2 }, { "Vst2_MonoToStereo", false, 1, 2 }, { "Vst2_MonoToMono", false, 1, 1 },
};

/** An interface of a host's own object, which lives as long as the host needs it. */
template <typename Interface>
class HostObject : public Interface
{
public:
    tresult PLUGIN_API queryInterface (const TUID iid, void** object) override
    {
        const auto isThis = [&] (const TUID other) { return std::memcmp (iid, other, sizeof (TUID)) == 0; };
        *object = isThis (Interface::iid) || isThis (Steinberg::FUnknown_iid) ? this : nullptr;
        return *object != nullptr ? Steinberg::kResultOk : Steinberg::kNoInterface;
    }

    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};

/** The parameter changes of one block as a host hands them over, in room that it keeps: one point for each. */
class ParameterChanges final : public HostObject<vst::IParameterChanges>
{
public:
    void clear() { numChanges = 0; }
    void add (vst::ParamID id, double value) { changes[numChanges++].set (id, value); }

    int32 PLUGIN_API getParameterCount() override { return (int32) numChanges; }

    vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
    {
        return index >= 0 && (size_t) index < numChanges ? &changes[(size_t) index] : nullptr;
    }

    /** The plug-in's own changes find no room. */
    vst::IParamValueQueue* PLUGIN_API addParameterData (const vst::ParamID&, int32& index) override
    {
        index = -1;
        return nullptr;
    }

private:
    class Change final : public HostObject<vst::IParamValueQueue>
    {
    public:
        void set (vst::ParamID newId, double newValue)
        {
            id = newId;
            value = newValue;
        }

        vst::ParamID PLUGIN_API getParameterId() override { return id; }
        int32 PLUGIN_API getPointCount() override { return 1; }

        tresult PLUGIN_API getPoint (int32 index, int32& offset, vst::ParamValue& pointValue) override
        {
            if (index != 0)
                return Steinberg::kInvalidArgument;

            offset = 0;
            pointValue = value;
            return Steinberg::kResultOk;
        }

        tresult PLUGIN_API addPoint (int32, vst::ParamValue, int32&) override { return Steinberg::kResultFalse; }

    private:
        vst::ParamID id = 0;
        double value = 0;
    };

    std::array<Change, changesPerBlock> changes;
    size_t numChanges = 0;
};

#ifdef KORVEX_TEST_HOSTS_VST2
/** A VST2 plug-in's own effect; null for a plug-in of another format. */
AEffect* findEffect (juce::AudioPluginInstance& instance)
{
    struct : juce::ExtensionsVisitor
    {
        void visitVSTClient (const VSTClient& client) override
        {
            effect = static_cast<AEffect*> (client.getAEffectPtr());
        }
        AEffect* effect = nullptr;
    } visitor;

    instance.getExtensions (visitor);
    return visitor.effect;
}
#endif

/** An instance loaded from its built file, set up as a host sets it up, whose library's own heap calls count too. */
class AudioThread : public testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        const auto library = GetParam().isVst3 ? getBuiltVst3Library() : getBuiltVst2();
        ASSERT_TRUE (support::countHeapOperationsOf (library)) << library;

        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (GetParam().numInputs));
        layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (GetParam().numOutputs));
        ASSERT_TRUE (instance.setBusesLayout (layout));
        plugin.prepare (sampleRate, maximumBlockSize);

        for (auto* parameter : instance.getParameters())
            if (auto* hosted = dynamic_cast<juce::AudioPluginInstance::HostedParameter*> (parameter))
                parameterIds.push_back ((vst::ParamID) hosted->getParameterID().getLargeIntValue());

        ASSERT_EQ (parameterIds.size(), (size_t) instance.getParameters().size());
#ifdef KORVEX_TEST_HOSTS_VST2
        ASSERT_TRUE (GetParam().isVst3 ? processor != nullptr : effect != nullptr);
#else
        ASSERT_TRUE (GetParam().isVst3 && processor != nullptr) << "This build hosts no VST2 plug-in";
#endif
    }

    /** Plays blocks through the format's own entry point on a thread of its own, as a host's audio thread does, with
        automation that it sends to the plug-in with each block, while the message loop runs. Gives how often that
        thread touched the heap after its first block: the first call on a thread may set up what is kept for each
        thread, once (the thread's storage for a loaded library, and the VST2 wrapper's flag for a thread that sets
        parameters). */
    long play()
    {
        std::atomic<bool> hasPlayed { false };
        long heapOperations = -1;

        std::thread audioThread (
            [&]
            {
                playBlock (maximumBlockSize);
                heapOperations = support::countHeapOperations (
                    [&]
                    {
                        for (int block = 0; block < numBlocks; ++block)
                        {
                            playBlock (blockLengths[block % std::size (blockLengths)]);
                            std::this_thread::sleep_for (std::chrono::milliseconds (1));
                        }
                    });
                hasPlayed = true;
            });

        EXPECT_TRUE (support::pumpUntil ([&] { return hasPlayed.load(); }));
        audioThread.join();
        return heapOperations;
    }

    const support::ScratchHome home;
    host::HostedPlugin plugin { GetParam().isVst3 ? getBuiltVst3() : getBuiltVst2() };
    juce::AudioPluginInstance& instance = plugin.getInstance();

private:
    void playBlock (int length)
    {
        for (int channel = 0; channel < GetParam().numInputs; ++channel)
            std::copy_n (noise.begin(), length, inputs[(size_t) channel]);

        changes.clear();

        for (int change = 0; change < changesPerBlock; ++change)
        {
            const auto index = random() % parameterIds.size();
            const auto value = (float) (random() % 101) / 100;

            if (processor != nullptr)
                changes.add (parameterIds[index], value);
#ifdef KORVEX_TEST_HOSTS_VST2
            else
                effect->setParameter (effect, (int) index, value);
#endif
        }

        if (processor != nullptr)
        {
            vst::AudioBusBuffers input, output;
            input.numChannels = GetParam().numInputs;
            input.channelBuffers32 = inputs.data();
            output.numChannels = GetParam().numOutputs;
            output.channelBuffers32 = outputs.data();

            context.projectTimeSamples += length;
            vst::ProcessData data;
            data.processMode = vst::kRealtime;
            data.symbolicSampleSize = vst::kSample32;
            data.numSamples = length;
            data.numInputs = data.numOutputs = 1;
            data.inputs = &input;
            data.outputs = &output;
            data.inputParameterChanges = &changes;
            data.outputParameterChanges = &outputChanges;
            data.processContext = &context;
            processor->process (data);
        }
#ifdef KORVEX_TEST_HOSTS_VST2
        else
        {
            effect->processReplacing (effect, inputs.data(), outputs.data(), length);
        }
#endif
    }

    struct Release
    {
        void operator() (vst::IAudioProcessor* processor) const { processor->release(); }
    };

    const std::unique_ptr<vst::IAudioProcessor, Release> processor { host::findVst3Processor (instance) };
#ifdef KORVEX_TEST_HOSTS_VST2
    AEffect* const effect = findEffect (instance);
#endif
    std::vector<vst::ParamID> parameterIds;
    const std::vector<float> noise = support::makeNoise<float> (maximumBlockSize, 0.3);
    juce::AudioBuffer<float> audio { 4, maximumBlockSize };
    std::array<float*, 2> inputs { audio.getWritePointer (0), audio.getWritePointer (1) };
    std::array<float*, 2> outputs { audio.getWritePointer (2), audio.getWritePointer (3) };
    ParameterChanges changes, outputChanges;
    vst::ProcessContext context { .state = vst::ProcessContext::kPlaying | vst::ProcessContext::kTempoValid,
                                  .sampleRate = sampleRate,
                                  .tempo = 120 };
    std::minstd_rand random;
};
} // namespace

INSTANTIATE_TEST_SUITE_P (Formats, AudioThread, testing::ValuesIn (cases),
                          [] (const auto& test) { return std::string (test.param.name); });

TEST_P (AudioThread, NeverTouchesTheHeapInProcessWhileAutomatedOrWithItsEditorOpen)
{
    EXPECT_EQ (play(), 0) << "while automated";

    const host::HostWindow window (instance);
    EXPECT_EQ (play(), 0) << "with the editor open";
}
