#pragma once

namespace Halden
{
/** out = wetGain * wet + dryGain * dry, each product rounded and then added, as the plain loop does it. Four samples at
    a time where the processor allows, two at a time otherwise; the samples are the same either way. */
void mixWetAndDry (double wetGain, double dryGain, const double* wet, const double* dry, double* out, int numSamples);
} // namespace Halden
