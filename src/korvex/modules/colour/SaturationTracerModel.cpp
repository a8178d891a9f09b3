/*
 * Plays a signal through the tone stack and then through a neural network loaded from a program
 * entry. Setting the entry parses the file, stores the network with its delay, and publishes a
 * player that pairs it with a rate converter. A change of sample rate or block size publishes a
 * new player around the same network. The render call picks up the newest player at the start of a
 * block, while a mutex keeps the publishing threads apart.
 */
#include "korvex/modules/colour/SaturationTracerModel.h"

#include "korvex/product/keys/ProgramKeys.h"
#include "ml_lib/runtime/ModelDelay.h"
#include "ml_lib/runtime/ModelFile.h"

namespace Halden
{
namespace
{
constexpr float flatToneStackTrim = 0.5f;
constexpr float modelLevelDb = -65;

// In samples at the model's rate. A response can peak a little before the pulse that measures it does.
constexpr double shortestDelay = -4096, longestDelay = 65536;
} // namespace

SaturationTracerModel::SaturationTracerModel (float sampleRate)
    : KorvexPreampModel ("Tracer Preamp", sampleRate, flatToneStackTrim)
{
    notifyAllValues();
}

SaturationTracerModel::LoadedModel SaturationTracerModel::load (const Json& file)
{
    const auto document =
        file.is_object() ? std::optional<Json> (std::in_place, file) : json::parse (json::asString (file));

    if (! document)
        return {};

    try
    {
        auto network = readWaveNetModel (*document);
        const auto stored = document->find ("delay_compensation");
        // The delay is measured on a second network built from the same document, so the one that
        // will play has not processed the test signal.
        const double delay =
            stored != document->end() ? stored->get<double>() : measureModelDelay (*readWaveNetModel (*document));

        // A NaN delay fails both comparisons, so it is rejected like one out of range.
        if (delay >= shortestDelay && delay <= longestDelay)
            return { std::move (network), delay };
    }
    catch (const std::exception&)
    {
        // The rest of the preset still plays.
    }

    return {};
}

void SaturationTracerModel::programEntryChanged (const std::string& key, const Json& value)
{
    if (key != ProgramKeys::saturationModel)
        return;

    // Parsing and measuring happen before the lock is taken, so a change of rate or block size
    // need not wait for them. A failed load gives an empty model, which replaces the previous one.
    auto loaded = load (value);

    const std::lock_guard lock (writerMutex);
    model = std::move (loaded);
    publishPlayer();
}

// The caller must hold writerMutex, since this reads the model and publishes.
void SaturationTracerModel::publishPlayer()
{
    std::unique_ptr<Player> next;

    if (model.network != nullptr)
    {
        const ModelRateConverter::Settings settings { .hostRate = getSampleRate(),
                                                      .modelRate = model.network->getSampleRate(),
                                                      .blockSize = getMaximumBlockSize(),
                                                      .delayCompensation = model.delay };
        // The player shares ownership of the network, so replacing the model does not destroy one
        // that a player still uses.
        next.reset (new Player { model.network, ModelRateConverter (settings) });
    }

    latency = next != nullptr ? static_cast<float> (next->converter.getLatency()) : 0.0f;
    player.publish (std::move (next));
}

void SaturationTracerModel::sampleRateChanged (float rate)
{
    toneStack.setSampleRate (rate);

    const std::lock_guard lock (writerMutex);
    publishPlayer();
}

void SaturationTracerModel::maximumBlockSizeChanged (int)
{
    const std::lock_guard lock (writerMutex);
    publishPlayer();
}

void SaturationTracerModel::resetState()
{
    toneStack.reset();

    // Network and converter are cleared together, as bad samples may have passed from one to the
    // other. A finite state is kept.
    if (const auto& current = player.read(); current != nullptr && ! current->network->hasFiniteState())
    {
        current->network->clearHistory();
        current->converter.clearHistory();
    }
}

void SaturationTracerModel::play (Player& current, double* samples, int numSamples) const
{
    const int modelCount = current.converter.toModelRate (samples, numSamples);
    double* position = current.converter.getModelBuffer();

    // Splits the block to what the network accepts: 150 samples with a longest block of 64 run as
    // 64, 64 and 22.
    for (auto remaining = static_cast<std::size_t> (modelCount); remaining > 0;)
    {
        const auto count = std::min (remaining, current.network->getLongestBlock());
        current.network->process (position, position, count, driveGain, levelGain, modelLevelDb);
        position += count;
        remaining -= count;
    }

    current.converter.readOutput (samples, modelCount, numSamples);
}

void SaturationTracerModel::renderMono (const double* input, double* output, int numSamples)
{
    applyPendingParameters();
    toneStack.processBlock (input, output, numSamples);
    // Acquired once per block, so that a newly published player cannot take over halfway through.
    player.acquire();

    if (const auto& current = player.read(); current != nullptr)
        play (*current, output, numSamples);
}
} // namespace Halden
