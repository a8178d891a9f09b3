#include "Benchmark.h"
#include "halden/dsp/resampling/OfflineResampler.h"
#include "korvex/modules/space/IRDescriptor.h"
#include "korvex/modules/space/KorvexConvolutionReverbProcessor.h"
#include "korvex/modules/space/KorvexDelayProcessor.h"
#include "korvex/product/ProductFolders.h"
#include "peers/Vst2Plugin.h"
#include "support/PlayingProcessor.h"

#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

// Our modules against LSP's VST2 plug-ins, in one run: each alone, and EQ, compressor, gate and limiter in a row. Ours
// plays inside the whole processor, whose own fixed cost (the empty chain) is taken off each module's; LSP's are
// hosted one by one. Both are set to the same work and checked to do it: the EQ cuts a high and a low end and moves
// three bells, all five as cookbook sections of the same Q, and both give the same gains at frequencies that each
// moves; the compressor reduces above -30 dB by 4:1, the gate shuts fully on the quiet between bursts, the limiter
// drives by 24 dB into 0 dB, the delay echoes after a second with feedback through a 100 Hz low cut and an 8 kHz high
// cut, and both repeat at the same time (ours also colours its repeats by its model, which LSP's has not), and both
// reverbs play the reverb module's default response, which LSP's loads from a file. Beside the delay rows that
// measure the repeats alone, with LSP's delay at our rate and at the oversampler's, one peer does the whole of our
// delay's work: LSP's delay, wet only, into LSP's convolver playing our delay's model kernel, both at the rate that
// ours works at inside the engine's oversampler, over the same seconds of sound, with the dry signal mixed in by the
// host. Its repeats come at the same time as ours, differ from those of LSP's delay alone by the model's own response,
// and are as loud as ours.
namespace
{
using support::Stereo;

constexpr double sampleRate = 48000, seconds = 4, burstSeconds = 0.5;
constexpr double oversampledRate = 2 * sampleRate; // where the engine runs our chain
constexpr int blockSize = 512, rounds = 15;
constexpr auto length = (size_t) (sampleRate * seconds);
constexpr double quietDecibels = -50, limiterDrive = 24;
constexpr float delayDryLevel = 0.5f; // our delay's default "Dry Level", as LSP's delay's "dry" below
// Where Debian installs LSP's VST2 plug-ins: Debian 12 into the first, Debian 13 into the second.
const char* const lspFolders[] { "/usr/lib/vst/lsp-plugins/", "/usr/lib/vst/lsp-plugins.vst/" };
const std::string innerRateSuffix = "-inner-rate"; // of the rows whose peer runs at oversampledRate

/** The first of lspFolders that holds each of these plug-ins. */
std::string findLspFolder (const std::vector<std::string>& plugins)
{
    std::string tried;

    for (const std::string folder : lspFolders)
    {
        if (std::ranges::all_of (plugins, [&] (const auto& name)
                                 { return std::filesystem::is_regular_file (folder + name + "-stereo.so"); }))
            return folder;

        tried += (tried.empty() ? "" : ", ") + folder;
    }

    throw std::runtime_error ("None of " + tried + " holds LSP's VST2 plug-ins (Debian's package lsp-plugins-vst)");
}

size_t getLength (double rate)
{
    return (size_t) (rate * seconds);
}

bool isQuietPart (size_t i, double rate = sampleRate)
{
    return ((size_t) ((double) i / (rate * burstSeconds)) & 1) != 0;
}

/** Noise in bursts: half a second at 6 dB below full scale, half a second 50 dB lower, by turns. */
Stereo makeBursts (double rate = sampleRate)
{
    const auto samples = getLength (rate);
    auto signal = support::makeStereoNoise (samples, 0.5);

    for (auto* channel : { &signal.left, &signal.right })
        for (size_t i = 0; i < samples; ++i)
            if (isQuietPart (i, rate))
                (*channel)[i] *= (float) support::fromDecibels (quietDecibels);

    return signal;
}

/** Levels of a played signal, read where its detectors have settled: in the second half of each burst or pause. */
struct Levels
{
    double loud = 0, quiet = 0, peak = 0;

    explicit Levels (const Stereo& signal, double rate = sampleRate)
    {
        double loudSum = 0, quietSum = 0;
        size_t loudCount = 0, quietCount = 0;
        const auto part = (size_t) (rate * burstSeconds);

        for (size_t i = part * 2; i < signal.left.size(); ++i)
        {
            for (const auto* channel : { &signal.left, &signal.right })
            {
                const double sample = (*channel)[i];
                peak = std::max (peak, std::abs (sample));

                if (i % part < part / 2)
                    continue;

                (isQuietPart (i, rate) ? quietSum : loudSum) += sample * sample;
                ++(isQuietPart (i, rate) ? quietCount : loudCount);
            }
        }

        loud = support::toDecibels (std::sqrt (loudSum / (double) loudCount));
        quiet = support::toDecibels (std::sqrt (quietSum / (double) quietCount));
        peak = support::toDecibels (peak);
    }
};

double getDifferenceDecibels (const Stereo& a, const Stereo& b)
{
    double difference = 0, energy = 0;

    for (size_t i = 0; i < a.left.size(); ++i)
    {
        difference += std::pow ((double) a.left[i] - b.left[i], 2) + std::pow ((double) a.right[i] - b.right[i], 2);
        energy += std::pow ((double) b.left[i], 2) + std::pow ((double) b.right[i], 2);
    }

    return 10 * std::log10 (difference / energy);
}

/** Our settings for the work, as the host shows them. The bandwidths stay at their defaults. */
const std::pair<int, const char*> ourSettings[] {
    { ParameterIndex::preEqHighPassStatus, "On" },
    { ParameterIndex::preEqHighPassFrequency, "80" },
    { ParameterIndex::preEqHighPassSlope, "12" },
    { ParameterIndex::preEqBand1Frequency, "250" },
    { ParameterIndex::preEqBand1Gain, "-4" },
    { ParameterIndex::preEqBand2Frequency, "1000" },
    { ParameterIndex::preEqBand2Gain, "3" },
    { ParameterIndex::preEqBand3Frequency, "4000" },
    { ParameterIndex::preEqBand3Gain, "2" },
    { ParameterIndex::preEqLowPassStatus, "On" },
    { ParameterIndex::preEqLowPassFrequency, "12000" },
    { ParameterIndex::preEqLowPassSlope, "12" },
    { ParameterIndex::compressorThreshold, "-30" },
    { ParameterIndex::compressorRatio, "4" },
    { ParameterIndex::gateThreshold, "-30" },
    { ParameterIndex::gateRelease, "20" },
    { ParameterIndex::limiterThreshold, "-24" },
    { ParameterIndex::delayHighPass, "100" },
    { ParameterIndex::delayLowPass, "8000" },
};

/** LSP's settings for the same work, as its plug-ins show them. */
struct LspSetting
{
    const char* plugin;
    const char* parameter;
    const char* text;
};

const LspSetting lspSettings[] {
    { "para-equalizer-x16", "ft_0", "Hi-pass" },
    { "para-equalizer-x16", "fm_0", "APO (DR" },
    { "para-equalizer-x16", "f_0", "80" },
    { "para-equalizer-x16", "q_0", "0.707" },
    { "para-equalizer-x16", "ft_1", "Bell" },
    { "para-equalizer-x16", "fm_1", "APO (DR" },
    { "para-equalizer-x16", "f_1", "250" },
    { "para-equalizer-x16", "g_1", "-4" },
    { "para-equalizer-x16", "q_1", "2.18" },
    { "para-equalizer-x16", "ft_2", "Bell" },
    { "para-equalizer-x16", "fm_2", "APO (DR" },
    { "para-equalizer-x16", "f_2", "1000" },
    { "para-equalizer-x16", "g_2", "3" },
    { "para-equalizer-x16", "q_2", "2.18" },
    { "para-equalizer-x16", "ft_3", "Bell" },
    { "para-equalizer-x16", "fm_3", "APO (DR" },
    { "para-equalizer-x16", "f_3", "4000" },
    { "para-equalizer-x16", "g_3", "2" },
    { "para-equalizer-x16", "q_3", "2.18" },
    { "para-equalizer-x16", "ft_4", "Lo-pass" },
    { "para-equalizer-x16", "fm_4", "APO (DR" },
    { "para-equalizer-x16", "f_4", "12000" },
    { "para-equalizer-x16", "q_4", "0.707" },
    { "compressor", "al", "-30" },
    { "compressor", "cr", "4" },
    { "gate", "gt", "-30" },
    { "gate", "gr", "-inf" },
    { "gate", "rt", "20" },
    { "limiter", "th", "-24" },
    { "art-delay", "on0", "on" },
    { "art-delay", "dadd0", "1" },
    { "art-delay", "fbe0", "on" },
    { "art-delay", "fbg0", "-6" },
    { "art-delay", "fbadd0", "1" }, // the feedback's own delay: without one, nothing is fed back
    { "art-delay", "dg0", "-6" },
    { "art-delay", "dry", "-6" },
    { "art-delay", "lc0", "on" },
    { "art-delay", "flc0", "100" },
    { "art-delay", "hc0", "on" },
    { "art-delay", "fhc0", "8000" },
    { "impulse-reverb", "csf0", "File 1" },
    { "impulse-reverb", "cst0", "Track 1" },
    { "impulse-reverb", "csf1", "File 1" },
    { "impulse-reverb", "cim1", "100" },
    { "impulse-responses", "dry", "-inf" },
    { "impulse-responses", "wet", "0" },
    { "impulse-responses", "cs_l", "File 1" },
    { "impulse-responses", "cs_r", "File 2" },
};

/** Writes a response where LSP's plug-ins can read it, as floating point. */
std::string writeResponse (const platform::AudioFile<float>& response, const std::string& name)
{
    const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (name);

    if (! platform::writeWavFile (platform::toPath (file.getFullPathName().toStdString()), response))
        throw std::runtime_error ("A response cannot be written for LSP");

    return file.getFullPathName().toStdString();
}

/** Our reverb's default response, written where LSP's reverb can read it. Returns the file and its channel count. */
std::pair<std::string, int> writeDefaultResponse()
{
    const IRDescriptor pack (getReverbArchiveFile());
    const auto response = pack.loadImpulseResponse (Halden::KorvexConvolutionReverbProcessor::defaultResponse);

    if (! response.has_value())
        throw std::runtime_error ("Our default response cannot be written for LSP");

    return { writeResponse (*response, "response.wav"), response->getNumChannels() };
}

/** Our delay's default model as its model stage plays it at a rate: each side's kernel resampled as the module does,
    through the module's own normaliser and the stage's wet gain. */
std::array<std::vector<float>, 2> makeModelKernels (double rate)
{
    const IRDescriptor pack (getDelayArchiveFile());
    const auto model = pack.loadImpulseResponse (Halden::KorvexDelayProcessor::defaultModel);

    if (! model.has_value())
        throw std::runtime_error ("Our delay's model cannot be read");

    std::array<std::vector<float>, 2> kernels;

    for (int side = 0; side < 2; ++side)
    {
        const auto& samples = model->samples[(size_t) std::min (side, model->getNumChannels() - 1)];
        const auto converted = (size_t) std::ceil ((double) samples.size() * rate / model->sampleRate);
        kernels[(size_t) side] = Halden::resampleOffline (samples, model->sampleRate, rate, converted);
    }

    auto& [left, right] = kernels;
    Halden::KorvexDelayProcessor::KernelNormalizer().normalize (left.data(), (int) left.size(), right.data(),
                                                                (int) right.size(), (float) rate);

    for (auto& kernel : kernels)
        for (auto& tap : kernel)
            tap *= Halden::ConvolutionReverb<float, 1>::wetMakeUpGain;

    return kernels;
}

/** The model's kernels written one file for each side. Returns both files. */
std::array<std::string, 2> writeModelKernels (double rate)
{
    const auto kernels = makeModelKernels (rate);
    std::array<std::string, 2> paths;

    for (size_t side = 0; side < 2; ++side)
        paths[side] =
            writeResponse ({ { kernels[side] }, (int) rate, 32 }, side == 0 ? "model-left.wav" : "model-right.wav");

    return paths;
}

std::uint32_t readBigEndian (const std::vector<char>& bytes, size_t at)
{
    std::uint32_t value = 0;

    for (size_t i = 0; i < 4; ++i)
        value = value << 8 | (std::uint8_t) bytes[at + i];

    return value;
}

void writeBigEndian (std::vector<char>& bytes, size_t at, std::uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = (char) (value >> (24 - 8 * i));
}

/** LSP keeps a file's path only in its stored state: a bank of the VST2 format around a list of entries, each its
    length, its name and its value, which for a path is a text. This puts the path into the entry of one file. */
void setFile (std::vector<char>& state, const std::string& name, const std::string& path)
{
    // Where the bank's, its chunk's and the list's lengths stand, each counting the entries.
    constexpr size_t lengthFields[] { 4, 156, 164 };
    const std::string key (name.c_str(), name.size() + 1);
    const auto found = std::search (state.begin(), state.end(), key.begin(), key.end());

    if (found == state.end() || found - state.begin() < 4 + (std::ptrdiff_t) lengthFields[2])
        throw std::runtime_error ("LSP's plug-in keeps no file " + name + " in its state");

    const auto entry = (size_t) (found - state.begin()) - 4, value = entry + 4 + key.size();
    const auto oldLength = readBigEndian (state, entry);
    state.erase (state.begin() + (std::ptrdiff_t) value, state.begin() + (std::ptrdiff_t) (entry + 4 + oldLength));
    state.insert (state.begin() + (std::ptrdiff_t) value, path.c_str(), path.c_str() + path.size() + 1);

    const auto growth = (std::uint32_t) (key.size() + path.size() + 1 - oldLength);
    writeBigEndian (state, entry, oldLength + growth);

    for (const auto field : lengthFields)
        writeBigEndian (state, field, readBigEndian (state, field) + growth);
}

/** Puts each path into the entry of its file, the first ("ifn0") and on. */
void setFiles (bench::Vst2Plugin& plugin, const std::vector<std::string>& paths)
{
    auto state = plugin.getState();

    for (size_t file = 0; file < paths.size(); ++file)
        setFile (state, "ifn" + std::to_string (file), paths[file]);

    plugin.setState (state);
}

/** A normalised value of one of our parameters that one row sets beside ourSettings. */
using OurValue = std::pair<int, float>;

struct Row
{
    std::string name;
    std::vector<ModuleId> ours;
    std::vector<std::string> lsp;
    std::vector<OurValue> ourValues = {};
    std::vector<LspSetting> lspValues = {}; ///< set after lspSettings
    double lspRate = sampleRate;
    float lspDryLevel = 0; ///< of the input, mixed by the host into the output of LSP's plug-ins, which play wet only
};

/** One of the contestants: plays a whole signal in place, in blocks, at its rate. */
class Contestant
{
public:
    explicit Contestant (double playingRate) : rate (playingRate) {}
    virtual ~Contestant() = default;
    virtual void play (Stereo& signal) = 0;

    const double rate;
};

class Ours final : public Contestant
{
public:
    Ours (const std::vector<ModuleId>& chain, const std::vector<OurValue>& values)
        : Contestant (sampleRate),
          plugin (sampleRate, blockSize)
    {
        plugin.setChain (chain);
        plugin.processor.setProgramMetadata (ProgramKeys::compressorModel, ProgramValues::model1176);

        // The plug-in's own default is a shorter response.
        plugin.processor.setProgramMetadata (ProgramKeys::reverbModel,
                                             Halden::KorvexConvolutionReverbProcessor::defaultResponse);

        for (const auto& [index, text] : ourSettings)
            plugin.set (index, plugin.processor.getParameters()[index]->getValueForText (text));

        for (const auto& [index, value] : values)
            plugin.set (index, value);
    }

    void play (Stereo& signal) override
    {
        for (size_t start = 0; start < length; start += blockSize)
            plugin.process (signal, start, std::min ((size_t) blockSize, length - start));
    }

private:
    support::PlayingProcessor plugin;
};

/** LSP's plug-ins in a row, each fed the last one's output, in blocks as long in time as ours. */
class Lsp final : public Contestant
{
public:
    explicit Lsp (const Row& row)
        : Contestant (row.lspRate),
          block ((int) (blockSize * row.lspRate / sampleRate)),
          dryLevel (row.lspDryLevel),
          scratches { { { std::vector<float> ((size_t) block), std::vector<float> ((size_t) block) },
                        { std::vector<float> ((size_t) block), std::vector<float> ((size_t) block) } } }
    {
        const auto folder = findLspFolder (row.lsp);

        for (const auto& name : row.lsp)
        {
            auto plugin = std::make_unique<bench::Vst2Plugin> (folder + name + "-stereo.so", rate, block);

            if (name == "impulse-reverb")
                loadDefaultResponse (*plugin);
            else if (name == "impulse-responses")
                loadModelKernels (*plugin);

            configure (name, *plugin, row);

            if (name == "art-delay")
                letLinesBeBuilt (*plugin);

            plugins.push_back (std::move (plugin));
        }
    }

    void play (Stereo& signal) override
    {
        const auto samples = signal.left.size();

        for (size_t start = 0; start < samples; start += (size_t) block)
        {
            const int count = (int) std::min ((size_t) block, samples - start);
            float* ends[] { signal.left.data() + start, signal.right.data() + start };
            const float* from[] { ends[0], ends[1] };

            for (size_t stage = 0; stage < plugins.size(); ++stage)
            {
                auto& scratch = scratches[stage % 2];
                float* to[] { scratch[0].data(), scratch[1].data() };
                plugins[stage]->process (from, to, count);
                from[0] = to[0];
                from[1] = to[1];
            }

            if (dryLevel == 0)
            {
                std::copy_n (from[0], count, ends[0]);
                std::copy_n (from[1], count, ends[1]);
                continue;
            }

            for (size_t channel = 0; channel < 2; ++channel)
                for (int i = 0; i < count; ++i)
                    ends[channel][i] = from[channel][i] + dryLevel * ends[channel][i];
        }
    }

private:
    void loadDefaultResponse (bench::Vst2Plugin& plugin)
    {
        const auto [path, channels] = writeDefaultResponse();
        setFiles (plugin, { path });
        configure ("impulse-reverb", plugin);
        plugin.set ("cst1", channels > 1 ? "Track 2" : "Track 1");
        waitForResponse (plugin);
    }

    void loadModelKernels (bench::Vst2Plugin& plugin)
    {
        const auto [left, right] = writeModelKernels (rate);
        setFiles (plugin, { left, right });
        configure ("impulse-responses", plugin);
        waitForResponse (plugin);
    }

    /** LSP's convolvers load their files on a thread of their own: this plays impulses until the response sounds, and
        then lets it die away. */
    void waitForResponse (bench::Vst2Plugin& plugin)
    {
        auto& [left, right] = scratches[0];
        auto& [outLeft, outRight] = scratches[1];
        const float* from[] { left.data(), right.data() };
        float* to[] { outLeft.data(), outRight.data() };

        // A dry impulse comes out at once; anything after it is the response.
        for (int attempt = 0;; ++attempt)
        {
            left[0] = right[0] = 1.0f;
            plugin.process (from, to, block);
            const bool sounds =
                std::any_of (outLeft.begin() + 1, outLeft.end(), [] (float sample) { return sample != 0; });
            left[0] = right[0] = 0.0f;
            plugin.process (from, to, block);

            if (sounds || std::ranges::any_of (outLeft, [] (float sample) { return sample != 0; }))
                break;

            if (attempt == 500)
                throw std::runtime_error ("LSP's convolver does not load our response");

            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }

        for (int i = 0; i < (int) (10 * rate / block); ++i)
            plugin.process (from, to, block);
    }

    /** The delay builds its lines on a thread of its own, and passes only the dry signal until they are there. Its
        lines start with whatever memory they are given, which they repeat: silence is played until they are quiet. */
    void letLinesBeBuilt (bench::Vst2Plugin& plugin)
    {
        constexpr float quiet = 1e-6f; // -120 dB
        constexpr int mostSeconds = 60;
        auto& [left, right] = scratches[0];
        auto& [outLeft, outRight] = scratches[1];
        const float* from[] { left.data(), right.data() };
        float* to[] { outLeft.data(), outRight.data() };

        for (int i = 0; i < 100; ++i)
        {
            plugin.process (from, to, block);
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }

        const auto isQuiet = [&] (const std::vector<float>& output)
        { return std::ranges::all_of (output, [] (float sample) { return std::abs (sample) < quiet; }); };

        for (int second = 0;; ++second)
        {
            bool wasQuiet = true;

            for (int i = 0; i < (int) (rate / block); ++i)
            {
                plugin.process (from, to, block);
                wasQuiet = wasQuiet && isQuiet (outLeft) && isQuiet (outRight);
            }

            if (wasQuiet)
                break;

            if (second == mostSeconds)
                throw std::runtime_error ("LSP's delay does not fall silent");
        }
    }

    static void configure (const std::string& name, bench::Vst2Plugin& plugin, const Row& row = {})
    {
        for (const auto settings :
             { std::span<const LspSetting> (lspSettings), std::span<const LspSetting> (row.lspValues) })
            for (const auto& setting : settings)
                if (name == setting.plugin)
                    plugin.set (setting.parameter, setting.text);
    }

    const int block;
    const float dryLevel;
    std::vector<std::unique_ptr<bench::Vst2Plugin>> plugins;
    std::array<std::array<std::vector<float>, 2>, 2> scratches;
};

const Row rows[] {
    { "empty", {}, {} },
    { "eq", { ModuleId::eq1 }, { "para-equalizer-x16" } },
    { "compressor", { ModuleId::compressor }, { "compressor" } },
    { "gate", { ModuleId::gate }, { "gate" } },
    { "limiter", { ModuleId::limiter }, { "limiter" } },
    { "delay", { ModuleId::delay }, { "art-delay" } },
    // LSP's delay has no modulation: its row is the same as above.
    { "delay-modulated", { ModuleId::delay }, { "art-delay" }, { { ParameterIndex::delayModulationFactor, 0.5f } } },
    // The same two with LSP's delay at the rate that ours works at inside the engine's oversampler, in calls of 1024.
    // Each LSP plug-in runs at the rate it is given, not at the last one built: once all are built, these repeat a
    // second later in samples of that rate and those above in samples of ours; in calls of as many samples it costs
    // twice as much at this rate, and in calls as long in time, as here, about 1.65 times ("lsp-scale").
    { "delay-inner-rate", { ModuleId::delay }, { "art-delay" }, {}, {}, oversampledRate },
    { "delay-modulated-inner-rate",
      { ModuleId::delay },
      { "art-delay" },
      { { ParameterIndex::delayModulationFactor, 0.5f } },
      {},
      oversampledRate },
    // Not the repeats alone but the whole of our delay's work: ours also colours its repeats by its model, inside the
    // engine's oversampler, and so does this peer, at that rate.
    { "delay-with-model",
      { ModuleId::delay },
      { "art-delay", "impulse-responses" },
      {},
      { { "art-delay", "dry", "-inf" } },
      oversampledRate,
      delayDryLevel },
    { "reverb", { ModuleId::reverb }, { "impulse-reverb" } },
    { "chain",
      { ModuleId::eq1, ModuleId::compressor, ModuleId::gate, ModuleId::limiter },
      { "para-equalizer-x16", "compressor", "gate", "limiter" } },
};

/** The whole work's peer without its convolver: what the convolver adds is the colour. */
const Row lspDelayAlone {
    "delay-alone", {}, { "art-delay" }, {}, { { "art-delay", "dry", "-inf" } }, oversampledRate, delayDryLevel,
};

void check (bool done, const std::string& what)
{
    if (! done)
        throw std::runtime_error ("Not the same work: " + what);
}

/** That each contestant did its row's work, shown by its levels against the input's. */
void checkWork (const Row& row, const std::string& who, const Stereo& input, const Stereo& output, double rate)
{
    const Levels in (input, rate), out (output, rate);
    const auto prefix = "lsp-chain." + row.name + "." + who;

    if (row.name == "eq" || row.name.starts_with ("delay"))
    {
        const auto change = getDifferenceDecibels (output, input);
        bench::report (prefix + ".change", change, "dB");
        check (change > -30, who + "'s " + row.name + " leaves the signal as it was");
    }
    else if (row.name == "reverb")
    {
        bench::report (prefix + ".tail", out.quiet - in.quiet, "dB");
        check (out.quiet - in.quiet > 20, who + "'s reverb leaves no tail in the pauses");
    }
    else if (row.name == "compressor")
    {
        bench::report (prefix + ".reduction", in.loud - out.loud, "dB");
        check (in.loud - out.loud > 6, who + "'s compressor reduces too little");
    }
    else if (row.name == "gate")
    {
        bench::report (prefix + ".closed", in.quiet - out.quiet, "dB");
        check (in.quiet - out.quiet > 20 && std::abs (in.loud - out.loud) < 1, who + "'s gate does not shut and open");
    }
    else if (row.name == "limiter" || row.name == "chain")
    {
        bench::report (prefix + ".peak", out.peak, "dBFS");
        bench::report (prefix + ".reduction", in.peak + limiterDrive - out.peak, "dB");
        check (out.peak < 0.1 && (row.name == "chain" || in.peak + limiterDrive - out.peak > 3),
               who + "'s limiter does not hold its ceiling");
    }
}

/** Where the two EQs' responses are compared: below, at and between the filters' frequencies. Not above the low-pass's:
    there LSP's, designed at half our rate, falls faster towards its zero at its Nyquist frequency. */
constexpr double responseFrequencies[] { 40, 80, 160, 250, 500, 1000, 2000, 4000, 8000, 12000 };
constexpr double responseToleranceDecibels = 0.3;
constexpr double colourToleranceDecibels = 0.5, levelToleranceDecibels = 1;

/** The gain in dB that a contestant gives a sine once it has settled. */
double measureGainDecibels (Contestant& contestant, double frequency)
{
    constexpr double amplitude = 0.25;
    const auto sine = support::makeSine<float> (frequency, sampleRate, length, amplitude);
    Stereo signal { sine, sine };
    contestant.play (signal);
    const auto settled = (size_t) (sampleRate / 10);
    double gain = 0;

    for (const auto* channel : { &signal.left, &signal.right })
        gain += support::getAmplitudeAt (std::span (*channel).last (settled), frequency, sampleRate) / amplitude / 2;

    return support::toDecibels (gain);
}

/** That both EQs run the same five filters: their gains agree at frequencies that each filter moves. */
void checkEqResponses (Contestant& ours, Contestant& lsp)
{
    double worst = 0;

    for (const auto frequency : responseFrequencies)
    {
        const auto our = measureGainDecibels (ours, frequency), their = measureGainDecibels (lsp, frequency);
        const auto name = "lsp-chain.eq.response." + std::to_string ((int) frequency);
        bench::report (name + ".ours", our, "dB");
        bench::report (name + ".lsp", their, "dB");
        worst = std::max (worst, std::abs (our - their));
    }

    bench::report ("lsp-chain.eq.response.difference", worst, "dB");
    check (worst < responseToleranceDecibels, "the two EQs' responses differ by " + std::to_string (worst) + " dB");
}

/** A contestant's left output for an impulse at a tenth of a second, and where that impulse and half a second lie. */
struct ImpulsePlayed
{
    std::vector<float> output;
    size_t impulseAt, half;

    explicit ImpulsePlayed (Contestant& contestant)
        : impulseAt ((size_t) (contestant.rate / 10)),
          half ((size_t) (contestant.rate / 2))
    {
        const auto samples = getLength (contestant.rate);
        Stereo signal { std::vector<float> (samples), std::vector<float> (samples) };
        signal.left[impulseAt] = signal.right[impulseAt] = 0.5f;
        contestant.play (signal);
        output = std::move (signal.left);
    }
};

/** Where a contestant's first repeat of an impulse lies, in ms after the impulse itself comes out (ours comes out
    after the plug-in's latency): the loudest sample from half a second on, against the loudest before. */
double measureRepeatMs (Contestant& contestant)
{
    const ImpulsePlayed played (contestant);
    const auto& signal = played.output;
    const auto impulseAt = played.impulseAt, half = played.half;

    const auto loudest = [&] (size_t from, size_t to)
    {
        return std::max_element (signal.begin() + (std::ptrdiff_t) from, signal.begin() + (std::ptrdiff_t) to,
                                 [] (float a, float b) { return std::abs (a) < std::abs (b); });
    };

    const auto dry = loudest (impulseAt, impulseAt + half / 5);
    return 1000 * (double) (loudest (impulseAt + half, signal.size()) - dry) / contestant.rate;
}

/** That both delays repeat at the same time. */
void checkRepeats (Contestant& ours, Contestant& lsp, const std::string& row)
{
    constexpr double toleranceMs = 5;
    const auto our = measureRepeatMs (ours), their = measureRepeatMs (lsp);
    bench::report ("lsp-chain." + row + ".ours.repeat", our, "ms");
    bench::report ("lsp-chain." + row + ".lsp.repeat", their, "ms");
    check (std::abs (our - their) < toleranceMs, "the two delays repeat " + std::to_string (our - their) + " ms apart");
}

/** Where the colour of the repeats is compared: across the band, and above LSP's delay's high cut, where the model's
   own falls and a kernel made for another rate does not. */
constexpr double colourFrequencies[] { 150, 300, 600, 1000, 2000, 4000, 6000, 8000, 10000, 12000, 15000 };

/** Where both delays' own filters pass the repeats alike, so that their levels show the model's alone. */
constexpr double passedFrequencies[] { 600, 1000 };

/** The levels in dB of a contestant's first repeat of an impulse against its dry impulse, at some frequencies. */
std::vector<double> measureRepeatLevels (Contestant& contestant, std::span<const double> frequencies)
{
    // The repeats of what was played before fall where this impulse and its repeat do: they die away first.
    for (int time = 0; time < 6; ++time)
    {
        Stereo silence { std::vector<float> (getLength (contestant.rate)),
                         std::vector<float> (getLength (contestant.rate)) };
        contestant.play (silence);
    }

    const ImpulsePlayed played (contestant);
    const auto signal = std::span (played.output);
    const auto dry = signal.subspan (played.impulseAt, played.half);
    const auto repeat = signal.subspan (played.impulseAt + played.half, 2 * played.half);
    std::vector<double> levels;

    for (const auto frequency : frequencies)
        levels.push_back (support::toDecibels (std::abs (support::getSpectrumAt (repeat, frequency, contestant.rate))
                                               / std::abs (support::getSpectrumAt (dry, frequency, contestant.rate))));

    return levels;
}

/** That both delays colour their repeats by our model: LSP's repeats differ from those of its delay alone by the
    model kernel's own response, at its level, and ours are as loud as LSP's where both delays' filters pass. */
void checkColour (Contestant& ours, Contestant& lsp, Contestant& lspDelayAlone, const std::string& row)
{
    const auto kernel = makeModelKernels (lsp.rate)[0];
    const auto their = measureRepeatLevels (lsp, colourFrequencies);
    const auto alone = measureRepeatLevels (lspDelayAlone, colourFrequencies);
    double worst = 0;

    for (size_t i = 0; i < std::size (colourFrequencies); ++i)
    {
        const auto model =
            support::toDecibels (std::abs (support::getSpectrumAt (kernel, colourFrequencies[i], lsp.rate)));
        const auto name = "lsp-chain." + row + ".colour." + std::to_string ((int) colourFrequencies[i]);
        bench::report (name + ".model", model, "dB");
        bench::report (name + ".lsp", their[i] - alone[i], "dB");
        worst = std::max (worst, std::abs (their[i] - alone[i] - model));
    }

    bench::report ("lsp-chain." + row + ".colour.difference", worst, "dB");
    check (worst < colourToleranceDecibels, "LSP's repeats differ from our model by " + std::to_string (worst) + " dB");

    const auto our = measureRepeatLevels (ours, passedFrequencies),
               lspPassed = measureRepeatLevels (lsp, passedFrequencies);
    worst = 0;

    for (size_t i = 0; i < std::size (passedFrequencies); ++i)
    {
        const auto name = "lsp-chain." + row + ".level." + std::to_string ((int) passedFrequencies[i]);
        bench::report (name + ".ours", our[i], "dB");
        bench::report (name + ".lsp", lspPassed[i], "dB");
        worst = std::max (worst, std::abs (our[i] - lspPassed[i]));
    }

    bench::report ("lsp-chain." + row + ".level.difference", worst, "dB");
    check (worst < levelToleranceDecibels,
           "the two delays' repeats differ in level by " + std::to_string (worst) + " dB");
}

/** Whether a row is played: each one, or those that LSP_CHAIN_ROWS names (as "reverb,delay"), and always the empty
    one that the others are read against. */
bool isChosen (const Row& row)
{
    const char* const chosen = std::getenv ("LSP_CHAIN_ROWS");

    if (chosen == nullptr || row.name == "empty")
        return true;

    std::istringstream names (chosen);

    for (std::string name; std::getline (names, name, ',');)
        if (name == row.name)
            return true;

    return false;
}

void measureAgainstLsp()
{
    const std::map<double, Stereo> inputs { { sampleRate, makeBursts() },
                                            { oversampledRate, makeBursts (oversampledRate) } };
    std::map<std::string, std::unique_ptr<Contestant>> contestants;
    std::vector<Row> chosenRows;
    std::ranges::copy_if (rows, std::back_inserter (chosenRows), isChosen);

    for (const auto& row : chosenRows)
    {
        contestants[row.name + ".ours"] = std::make_unique<Ours> (row.ours, row.ourValues);

        if (! row.lsp.empty())
            contestants[row.name + ".lsp"] = std::make_unique<Lsp> (row);
    }

    if (contestants.contains ("eq.ours"))
        checkEqResponses (*contestants.at ("eq.ours"), *contestants.at ("eq.lsp"));

    for (const std::string row :
         { "delay", "delay-modulated", "delay-inner-rate", "delay-modulated-inner-rate", "delay-with-model" })
        if (contestants.contains (row + ".ours"))
            checkRepeats (*contestants.at (row + ".ours"), *contestants.at (row + ".lsp"), row);

    // The other delay rows leave the colour out of LSP's side: only the row of the whole work is checked for it.
    if (contestants.contains ("delay-with-model.ours"))
    {
        Lsp delayAlone (lspDelayAlone);
        checkColour (*contestants.at ("delay-with-model.ours"), *contestants.at ("delay-with-model.lsp"), delayAlone,
                     "delay-with-model");
    }

    // The first round warms the caches and the plug-ins, and is what the checks read.
    for (auto& [name, contestant] : contestants)
    {
        const auto& input = inputs.at (contestant->rate);
        auto output = input;
        contestant->play (output);

        for (const auto& row : chosenRows)
            if (name.starts_with (row.name + "."))
                checkWork (row, name.substr (row.name.size() + 1), input, output, contestant->rate);
    }

    std::map<std::string, double> least;
    std::map<double, Stereo> works = inputs;

    for (int round = 0; round < rounds; ++round)
    {
        for (auto& [name, contestant] : contestants)
        {
            auto& work = works.at (contestant->rate);
            work = inputs.at (contestant->rate);
            const auto time = bench::measureCpuSeconds ([&] { contestant->play (work); }, 1);
            least[name] = least.contains (name) ? std::min (least[name], time) : time;
        }
    }

    const auto perSecond = [&] (const std::string& name) { return 1000 * least.at (name) / seconds; };
    const auto empty = perSecond ("empty.ours");
    bench::report ("lsp-chain.empty.ours", empty, "ms/s");

    for (const auto& row : chosenRows)
    {
        if (row.lsp.empty())
            continue;

        const auto ours = perSecond (row.name + ".ours"), own = ours - empty, lsp = perSecond (row.name + ".lsp");
        bench::report ("lsp-chain." + row.name + ".ours", ours, "ms/s");
        bench::report ("lsp-chain." + row.name + ".own", own, "ms/s");
        bench::report ("lsp-chain." + row.name + ".lsp", lsp, "ms/s");
        bench::report ("lsp-chain." + row.name + ".ratio", own / lsp, "own/lsp");
        bench::report ("lsp-chain." + row.name + ".ratio-all", ours / lsp, "ours/lsp");

        // What the same plug-in costs at the oversampler's rate against ours, in calls as long in time.
        if (! row.name.ends_with (innerRateSuffix))
            continue;

        const auto atOurRate = row.name.substr (0, row.name.size() - innerRateSuffix.size()) + ".lsp";

        if (least.contains (atOurRate))
            bench::report ("lsp-chain." + row.name + ".lsp-scale", lsp / perSecond (atOurRate), "x");
    }
}

const bench::Benchmark lspChain ("lsp-chain", measureAgainstLsp);
} // namespace
