#pragma once

/** Profiles, the programs of artist packs, have an older layout: it lacks the solos, the phase and most of the reserved
    parameters, and has two parameters of its own. A value means the same in both layouts.
*/
namespace ProfileLayout
{
inline constexpr int numParameters = 213;

// The two that no host parameter stands for.
inline constexpr int preampMids = 32;
inline constexpr int preLimiterOutputLevel = 98;

/** Where a profile holds a host parameter, or -1. The limiter's reserved look-ahead has a place too. */
int getProfileIndex (int hostIndex);

/** The named host parameter that a profile's parameter stands for, or -1. */
int getHostIndex (int profileIndex);
} // namespace ProfileLayout
