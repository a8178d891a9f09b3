/*
 * Plays a plug-in through a table of cases and gathers its output and meter readings, so that
 * renders can be compared bit by bit. For each case, play builds a plug-in, sets its routing,
 * model and chain, and walks through the signal from makeInput in the case's block lengths. Moves
 * that have come due are made before a block, and the meters are read after it. The result is a
 * Render, which fingerprint folds into one number. The choice of kernels lies outside the plug-in,
 * so play sets it first and turns it back at the end.
 */
#pragma once

#include "halden/core/encoding/Base64.h"
#include "platform/Cpu.h"
#include "support/PlayingProcessor.h"

#include <bit>
#include <functional>

/** The whole plug-in played over a table of cases: chains, routings, rates, block lengths, switches and resets in
    mid-stream, on noise and on bursts. What comes out is every output sample and, after every block, what the four
    level meters show. */
namespace renders
{
using support::PlayingProcessor;
using support::Stereo;

/** Something done to the plug-in before the first block that starts this far into the signal, as a host or a view
    does it. */
struct Move
{
    // A fraction of the signal's length, not a time in seconds. In the delay and reverb case at 48
    // kHz, 0.4 s are 19200 samples, so the move at 0.33 is due from sample 6336 and, in blocks of
    // 512, is made before the block that starts at 6656.
    double at;
    std::function<void (PlayingProcessor&)> make;
};

enum class Input
{
    noise,
    bursts, // full-scale noise on the left, quiet bursts between silence on the right, each with a NaN and an infinity
};

struct Case
{
    const char* name;
    double sampleRate;
    const char* routing;
    std::vector<ModuleId> chain;
    // Taken in turn, and from the front again, until the signal is used up. Zero is allowed as a
    // length, but the list needs at least one that is not zero, or play would never reach the end
    // of the signal.
    std::vector<size_t> blockLengths;
    Input input;
    // Must be in ascending order of time, since play goes through them once from front to back.
    // Moves with equal times are made in the order given, and one that is due after the start of
    // the last block is not made at all.
    std::vector<Move> moves;
    double seconds = 0.4; // longer where a meter's hold is to end
};

struct Render
{
    std::vector<float> left, right;
    // A block of length zero adds its readings too, and one further number, the latency, follows
    // the last block's.
    std::vector<double> readings; // the meters' six readings each, after every block
};

inline const std::vector<ModuleId> fourModules { ModuleId::eq1, ModuleId::compressor, ModuleId::gate,
                                                 ModuleId::limiter };
inline const std::vector<ModuleId> fullChain { ModuleId::gate,     ModuleId::eq1,         ModuleId::color,
                                               ModuleId::shaper,   ModuleId::compressor,  ModuleId::deesser,
                                               ModuleId::eq2,      ModuleId::compressor2, ModuleId::lofi,
                                               ModuleId::cassette, ModuleId::delay,       ModuleId::reverb,
                                               ModuleId::eq3,      ModuleId::clipper,     ModuleId::limiter };
// One round is 5821 samples. 513 and 5000 are longer than preparedBlock, and the 0 gives the
// plug-in an empty block in mid-stream.
inline const std::vector<size_t> ragged { 1, 7, 300, 513, 5000, 0 };
// The length that play hands to PlayingProcessor when it builds it, whatever lengths the case then
// uses.
constexpr size_t preparedBlock = 512;

inline Move set (double at, int index, float value)
{
    return { at, [=] (PlayingProcessor& plugin) { plugin.set (index, value); } };
}

// Sets a flag on PlayingProcessor, where the other switches go through a parameter of the plug-in.
inline Move bypass (double at, bool isBypassed)
{
    return { at, [=] (PlayingProcessor& plugin) { plugin.isBypassed = isBypassed; } };
}

inline Move reset (double at)
{
    return { at, [] (PlayingProcessor& plugin) { plugin.processor.resetProcessing(); } };
}

// The lambda holds its own copy of the list, so the move can be made again whenever the same case
// is rendered another time.
inline Move chain (double at, std::vector<ModuleId> modules)
{
    return { at, [=] (PlayingProcessor& plugin) { plugin.setChain (modules); } };
}

/** A response for each side of the matching EQ: a rate and its taps, which decay. */
inline std::string makeMatchingResponses (double sampleRate)
{
    std::string text;

    // Two seeds, so that the sides get different responses and a mix-up of left and right would
    // show in the output.
    for (const unsigned seed : { 3u, 4u })
    {
        auto taps = support::makeNoise<float> (200, 0.3, seed);
        taps[0] = 1;

        // The factor is 1 at index 0, so the first tap stays 1; it is about 0.37 at tap 40 and
        // 0.007 at tap 199. The rate goes in after this loop, as it would otherwise shift the
        // decay by one place.
        for (size_t i = 0; i < taps.size(); ++i)
            taps[i] *= std::exp (-(float) i / 40);

        // With the rate in front, each side is 201 floats, or 804 bytes, encoded as they lie in
        // memory.
        taps.insert (taps.begin(), (float) sampleRate);
        text += (text.empty() ? "" : "|")
                + Base64::encode ({ reinterpret_cast<const char*> (taps.data()), taps.size() * sizeof (float) });
    }

    return text;
}

inline const std::vector<Case>& getCases()
{
    namespace P = ParameterIndex;
    const auto matching = [] (double at, double rate)
    {
        // The response is made when the move is, not when the table is built.
        return Move { at, [=] (PlayingProcessor& plugin) {
                         plugin.processor.setProgramMetadata (ProgramKeys::matchingEq, makeMatchingResponses (rate));
                     } };
    };

    // Settings that give the modules work: the EQ's high- and low-pass on and two bells moved, thresholds that the
    // noise and the bursts cross.
    const std::vector<Move> atWork { set (0, P::preEqHighPassStatus, 1),     set (0, P::preEqLowPassStatus, 1),
                                     set (0, P::preEqBand1Gain, 0.3f),       set (0, P::preEqBand2Gain, 0.7f),
                                     set (0, P::compressorThreshold, 0.35f), set (0, P::gateThreshold, 0.45f),
                                     set (0, P::limiterThreshold, 0.2f) };
    // The first list is taken by value, so atWork stays as it is for the next case. Its moves are
    // all at 0, so putting the others behind them keeps the order of times.
    const auto with = [] (std::vector<Move> moves, const std::vector<Move>& more)
    {
        moves.insert (moves.end(), more.begin(), more.end());
        return moves;
    };

    // A limiter first in the chain, switched off and on, and chains that put other modules before it or none.
    const std::vector<Move> limiterFirst { set (0.1, P::limiterStatus, 0),
                                           chain (0.2, {}),
                                           chain (0.3, { ModuleId::eq1, ModuleId::limiter, ModuleId::gate }),
                                           chain (0.4, {}),
                                           set (0.45, P::limiterStatus, 1),
                                           chain (0.55, { ModuleId::color, ModuleId::limiter, ModuleId::eq1 }),
                                           chain (0.65, {}),
                                           reset (0.7),
                                           chain (0.8, { ModuleId::limiter, ModuleId::gate }),
                                           set (0.85, P::limiterStatus, 0),
                                           chain (0.9, {}) };

    // Built at the first call and kept, so the returned reference stays valid. The block lengths
    // decide which moves fall together: in the ragged limiter case, 1 s at 48 kHz, the moves at
    // 0.4 and 0.45 are due at samples 19200 and 21600 and are both made before the block at 23284.
    // In the 192 kHz case, with blocks of 512, they are several blocks apart.
    static const std::vector<Case> cases {
        { "empty, 48 kHz, stereo, blocks of 512", 48000, "Stereo", {}, { 512 }, Input::noise, {} },
        { "empty, 44.1 kHz, mono, ragged",
          44100,
          "Mono",
          {},
          ragged,
          Input::bursts,
          { set (0.2, P::inputLevel, 0.3f) },
          1.5 },
        { "empty, 192 kHz, mono to stereo, ragged, mix, bypass and reset",
          192000,
          "Mono/Stereo",
          {},
          ragged,
          Input::noise,
          { set (0.05, P::mixLevel, 0), set (0.1, P::mixLevel, 0.4f), bypass (0.15, true), bypass (0.2, false),
            reset (0.25), set (0.3, P::outputLevel, 0.3f), set (0.3, P::phaseInvert, 1) },
          1.5 },
        { "four, 48 kHz, stereo, blocks of 512", 48000, "Stereo", fourModules, { 512 }, Input::bursts, atWork },
        { "four, 44.1 kHz, mono, ragged, switched", 44100, "Mono", fourModules, ragged, Input::bursts,
          with (atWork,
                { set (0.17, P::limiterStatus, 0), set (0.40, P::gateStatus, 0), set (0.60, P::limiterStatus, 1),
                  set (0.73, P::mixLevel, 0.7f), set (0.87, P::gateStatus, 1) }) },
        { "four, 192 kHz, stereo, ragged, reset", 192000, "Stereo", fourModules, ragged, Input::noise,
          with (atWork, { reset (0.50), set (0.67, P::inputLevel, 0.8f) }) },
        { "delay and reverb, 48 kHz, stereo, blocks of 512, switched",
          48000,
          "Stereo",
          { ModuleId::delay, ModuleId::reverb },
          { 512 },
          Input::noise,
          { set (0, P::delayTime, 0.02f), set (0.33, P::reverbStatus, 0), set (0.67, P::reverbStatus, 1) } },
        { "delay and reverb, 44.1 kHz, mono to stereo, ragged",
          44100,
          "Mono/Stereo",
          { ModuleId::delay, ModuleId::reverb },
          ragged,
          Input::bursts,
          { set (0, P::delayTime, 0.02f), set (0.40, P::delayStatus, 0), reset (0.67) } },
        { "full chain, 48 kHz, stereo, ragged, matching EQ, switched", 48000, "Stereo", fullChain, ragged,
          Input::bursts,
          with (atWork, { matching (0, 48000), set (0.20, P::mixLevel, 0.5f), set (0.37, P::compressorStatus, 0),
                          set (0.53, P::limiterStatus, 0), bypass (0.63, true), bypass (0.70, false), reset (0.80) }) },
        { "full chain, 192 kHz, mono, blocks of 512", 192000, "Mono", fullChain, { 512 }, Input::noise, atWork },
        { "full chain, 44.1 kHz, mono to stereo, ragged, chain changed", 44100, "Mono/Stereo", fullChain, ragged,
          Input::bursts,
          with (atWork, { chain (0.27, {}), chain (0.47, { ModuleId::limiter, ModuleId::eq1, ModuleId::gate }),
                          chain (0.67, fourModules) }) },
        { "limiter first, 48 kHz, stereo, ragged, switched, chain changed",
          48000,
          "Stereo",
          { ModuleId::limiter, ModuleId::eq1 },
          ragged,
          Input::bursts,
          limiterFirst,
          1 },
        { "limiter first, 192 kHz, mono, blocks of 512, switched, chain changed",
          192000,
          "Mono",
          { ModuleId::limiter, ModuleId::eq1 },
          { 512 },
          Input::noise,
          limiterFirst },
    };

    return cases;
}

inline Stereo makeInput (const Case& test)
{
    const auto length = (size_t) (test.seconds * test.sampleRate);

    if (test.input == Input::noise)
        return support::makeStereoNoise (length);

    auto [left, right] = support::makeNoiseAndBursts<float> (length);
    // With 17640 samples, the left channel gets its NaN at 5880 and the right its infinity at
    // 5881, one sample apart; at 8820 both channels are hit at once. The signal must have at least
    // two samples for these indices to lie inside it.
    left[length / 3] = right[length / 2] = std::numeric_limits<float>::quiet_NaN();
    left[length / 2] = right[length / 3 + 1] = std::numeric_limits<float>::infinity();
    return { left, right };
}

inline void addReadings (std::vector<double>& readings, LevelMeters& meters)
{
    // Six numbers for each meter, in a fixed order that the fingerprint depends on. The sample
    // count is exact as a double up to 2^53.
    for (const auto* meter : meters.getAll())
        readings.insert (readings.end(),
                         { meter->getPeak(), meter->getHeldPeak(), meter->getEnvelope(), meter->getMeanSquare(),
                           meter->getSumOfSquares(), (double) meter->getSampleCount() });
}

/** One case, with the fastest kernels that the processor has or with the portable ones. */
inline Render play (const Case& test, bool portableKernels)
{
    // Comes before the plug-in is built, so that its construction and preparation already run
    // under this choice.
    platform::setPortableKernelsOnly (portableKernels);
    PlayingProcessor plugin (test.sampleRate, (int) preparedBlock);
    plugin.processor.setProgramMetadata (ProgramKeys::routing, test.routing);
    plugin.processor.setProgramMetadata (ProgramKeys::compressorModel, ProgramValues::model1176);
    plugin.setChain (test.chain);

    auto signal = makeInput (test);
    Render render;

    const auto total = (double) signal.left.size();
    size_t done = 0; // the moves are in order of their times

    for (size_t start = 0, block = 0; start < signal.left.size(); ++block)
    {
        // A loop, since one long block can pass the times of several moves. Moves at 0 are made
        // before the first block, as 0 <= 0 holds.
        for (; done < test.moves.size() && test.moves[done].at * total <= (double) start; ++done)
            test.moves[done].make (plugin);

        // The last block is cut to what is left. After a length of zero, start stays where it is
        // but block still counts on, so the next turn takes the next length.
        const auto length = std::min (test.blockLengths[block % test.blockLengths.size()], signal.left.size() - start);
        // Works in place: before start the signal holds output, from there on still input. That is
        // why the signal itself is moved into the render below.
        plugin.process (signal, start, length);
        addReadings (render.readings, plugin.processor.meters);
        start += length;
    }

    // Added once at the end, so that a change in latency alone also changes the render.
    render.readings.push_back (plugin.processor.getLatencySamples());
    render.left = std::move (signal.left);
    render.right = std::move (signal.right);
    // Whatever runs next in this process gets the fastest kernels again.
    platform::setPortableKernelsOnly (false);
    return render;
}

/** Every bit of a render, folded into one number. */
inline std::uint64_t fingerprint (const Render& render)
{
    std::uint64_t hash = 14695981039346656037u;
    // XOR first, then multiply, as in FNV-1a, but with a whole value at a time instead of a byte.
    // The unsigned product wraps at 2^64. Each step builds on the one before, so the order of the
    // values counts as well as the values.
    const auto add = [&] (std::uint64_t bits)
    {
        hash ^= bits;
        hash *= 1099511628211u;
    };

    // Samples go in by their bits, so 0 and -0 differ, and a NaN can be matched although it never
    // equals itself.
    for (const auto* channel : { &render.left, &render.right })
        for (const float sample : *channel)
            add (std::bit_cast<std::uint32_t> (sample));

    for (const double reading : render.readings)
        add (std::bit_cast<std::uint64_t> (reading));

    return hash;
}
} // namespace renders
