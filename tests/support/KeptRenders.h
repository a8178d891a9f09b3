#pragma once

#include <initializer_list>
#include <span>
#include <string>

namespace support
{
/** Writes what a case of a test of recorded bits played, when the variable KORVEX_KEEP_RENDERS names a folder; does
    nothing otherwise. scripts/compare-renders holds two such folders against each other, to measure how far a change
    moved the sound. The files are "<folder>/<Suite.Test>/<case>.f32", every sample of each channel in turn as
    little-endian floats, and "<case>.f64" with the readings, if any, as doubles. A file that cannot be written fails
    the test. */
void keepRender (const std::string& name, std::initializer_list<std::span<const float>> channels,
                 std::span<const double> readings = {});
} // namespace support
