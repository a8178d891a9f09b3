#pragma once

#include "halden/dsp/ConcurrentObject.h"
#include "korvex/modules/colour/KorvexPreampModel.h"
#include "korvex/modules/colour/traced/ModelRateConverter.h"

#include <memory>
#include <mutex>

class WaveNetModel;

namespace Halden
{
/** The tone stack, then the traced model whose file is the "SaturationModel" entry, as text or parsed. Without a
   readable model it is the tone stack alone.

    A model is built on the thread that sets the entry and reaches the audio thread without a lock.
*/
class SaturationTracerModel final : public KorvexPreampModel
{
public:
    explicit SaturationTracerModel (float sampleRate);

    float getLatency() const override { return latency; }

private:
    struct LoadedModel
    {
        std::shared_ptr<WaveNetModel> network; // outlives its converters; only the audio thread runs it
        double delay = 0;
    };

    struct Player
    {
        std::shared_ptr<WaveNetModel> network;
        ModelRateConverter converter;
    };

    void sampleRateChanged (float rate) override;
    void maximumBlockSizeChanged (int numSamples) override;
    void resetState() override;
    void renderMono (const double* input, double* output, int numSamples) override;
    void programEntryChanged (const std::string& key, const Json& value) override;

    static LoadedModel load (const Json& file);
    void publishPlayer();
    void play (Player& current, double* samples, int numSamples) const;

    std::mutex writerMutex;
    LoadedModel model;
    ConcurrentObject<std::unique_ptr<Player>> player;
    RelaxedAtomic<float> latency;
};
} // namespace Halden
