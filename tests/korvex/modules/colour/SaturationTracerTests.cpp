/*
 * Tests the saturation model player and the rate converter around it. The converter is checked
 * alone for its latency and for equal output at several block sizes. The tracer then gets JSON
 * models through its metadata: a pure delay makes its latency and gain predictable, and unusable
 * documents must take the previous model out of the path.
 */
#include "korvex/modules/colour/SaturationTracerModel.h"
#include "support/AllocationCounter.h"
#include "support/ModelDocuments.h"

#include <gtest/gtest.h>

namespace
{
using Tracer = Halden::SaturationTracerModel;

std::vector<double> play (Tracer& tracer, std::vector<double> signal)
{
    const auto process = [&] { tracer.processMono (signal.data(), signal.data(), (int) signal.size()); };
    // The signal was already copied on entry, so whatever is counted here comes from processing.
    EXPECT_EQ (support::countHeapOperations (process), 0);
    return signal;
}

std::string makeModelWith (const char* key, const nlohmann::json& value)
{
    auto document = support::makeDelayModel (7);
    document[key] = value;
    return document.dump();
}

TEST (ModelRateConverter, DelaysAPulseByItsReportedLatencyInBlocksOfAnySize)
{
    struct Case
    {
        double hostRate, modelRate;
        int latency;
    };

    for (const auto [hostRate, modelRate, latency] : { Case { 44100, 48000, 40 },
                                                       { 96000, 48000, 57 },
                                                       { 48000, 48000, 0 },
                                                       { 22050, 768000, 26 },
                                                       { 384000, 4096, 1524 } })
    {
        std::vector<double> pulse (8192), first;

        // The pulse is wide enough to pass the slowest model rate: at 384 kHz its spectrum has a
        // deviation of about 216 Hz, well below the 2048 Hz that a rate of 4096 can carry.
        for (size_t i = 0; i < pulse.size(); ++i)
            pulse[i] = std::exp (-std::pow (((double) i - 3000) / 400, 2));

        for (const int blockSize : { 512, 2, 1 })
        {
            ModelRateConverter converter ({ hostRate, modelRate, blockSize, 0 });
            auto signal = pulse;

            // All three block sizes divide 8192, so every call gets a full block. toModelRate is
            // evaluated first as an argument and has read the block before readOutput overwrites
            // it.
            for (size_t at = 0; at < signal.size(); at += (size_t) blockSize)
                converter.readOutput (&signal[at], converter.toModelRate (&signal[at], blockSize), blockSize);

            if (first.empty())
                first = signal;

            // The run with 512 samples is the reference, and the smaller blocks must match it
            // exactly.
            EXPECT_EQ (signal, first);
            EXPECT_EQ (converter.getLatency(), latency);
            EXPECT_LT (support::getLargestDifference (std::span (signal).subspan ((size_t) latency), pulse), 2e-3);
        }
    }
}

TEST (SaturationTracer, PlaysItsModelWithTheMeasuredDelayAndRecoversFromANaN)
{
    // At 96 kHz the converter adds 57 samples, and the model's 7 samples at 48 kHz last 14 host
    // samples.
    for (const auto& [rate, latency] : { std::pair { 48000.0f, 7 }, { 96000.0f, 57 + 14 } })
    {
        Tracer tracer (44100);
        tracer.setMetadataValue ("SaturationModel", support::makeDelayModel (7).dump());
        tracer.setSampleRate (rate);
        tracer.setMaximumBlockSize (333);
        tracer.setParameterPlainValue (Tracer::drive, 12);
        tracer.setParameterPlainValue (Tracer::level, -6);
        EXPECT_EQ (tracer.getCurrentLatency(), latency);

        play (tracer, std::vector<double> (200, std::nan ("")));
        tracer.reset();

        const auto output = play (tracer, support::makeSine (3000, rate, 12000, 0.1));
        // The drive of 12 dB and the level of -6 dB leave 6 dB, as a pure delay does not saturate.
        const auto expected = support::makeSine (3000, rate, 12000, 0.1 * support::fromDecibels (6));
        EXPECT_LT (support::getLargestDifference (std::span (output).subspan (9600u + latency),
                                                  std::span (expected).subspan (9600)),
                   0.003);
    }
}

TEST (SaturationTracer, AnUnreadableModelLeavesTheToneStack)
{
    const auto noise = support::makeNoise (500);

    for (const std::string& text :
         { std::string(), std::string ("{\"version\""), makeModelWith ("samplerate", 1e9),
           makeModelWith ("delay_compensation", 1e12), makeModelWith ("delay_compensation", "7") })
    {
        Tracer tracer (48000);
        tracer.setParameterValue (Tracer::drive, 1);
        // A working model with a latency of 3 goes in first, so the unusable text has to remove it
        // and not merely fail to load.
        tracer.setMetadataValue ("SaturationModel", makeModelWith ("delay_compensation", 3));
        EXPECT_EQ (tracer.getCurrentLatency(), 3);

        tracer.setMetadataValue ("SaturationModel", text);
        EXPECT_EQ (tracer.getCurrentLatency(), 0);
        EXPECT_LT (support::getLargestDifference (play (tracer, noise), noise), 1e-5);
    }
}
} // namespace
