#include "korvex/processor/ProcessorRenders.h"

#include <gtest/gtest.h>

// The whole plug-in plays the bits that it was recorded with, case by case: the work per sample may be done in other
// ways, never with other arithmetic. The fastest kernels add some products in another order than the portable ones
// and so round otherwise in the last place; each set is held to its own recording. A change of the recorded bits is
// deliberate: it is made together with the measured difference from the recording's samples, which must stay within
// -120 dB of the signal.
TEST (WholeProcessor, PlaysTheBitsItWasRecordedWith)
{
    struct Recorded
    {
        std::uint64_t fastest, portable;
    };

    // In the order of the cases, taken on a processor with AVX2.
    const Recorded recorded[] {
        { 2904198684957902064u, 10141584670958325623u },  { 1457278412303287447u, 16063766525340258479u },
        { 17807710638083243977u, 11386642273089333117u }, { 4652061676501555161u, 6834256093171772467u },
        { 9141491852301619031u, 9002065664064337063u },   { 7764073918701737361u, 7172666698891741168u },
        { 16330451471286424771u, 11679896723490332219u }, { 9435029170078224566u, 2314691707250003931u },
        { 17684342606109385923u, 1617569357236714221u },  { 1283264902251118963u, 10946956568950210947u },
        { 10557118006734318969u, 10690218663085341787u }, { 14323346071390587021u, 8450839082599057326u },
        { 12390557292977432175u, 17291106456688396003u },
    };

    const auto& cases = renders::getCases();
    ASSERT_EQ (cases.size(), std::size (recorded));

    for (size_t i = 0; i < cases.size(); ++i)
    {
        // Without AVX2 the fastest kernels are the portable ones.
        const auto fastest = platform::hasAvx2() ? recorded[i].fastest : recorded[i].portable;
        EXPECT_EQ (renders::fingerprint (renders::play (cases[i], false)), fastest) << cases[i].name;
        EXPECT_EQ (renders::fingerprint (renders::play (cases[i], true)), recorded[i].portable)
            << cases[i].name << ", portable kernels";
    }
}
