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
        std::uint64_t fastest, portable, windowsFastest, windowsPortable;
    };

    // In the order of the cases, taken on a processor with AVX2. The Windows build's maths functions round otherwise
    // in the last place, and so does the sound of most cases: a change of the recorded bits takes Windows' too, which
    // scripts/test --windows shows.
    const Recorded recorded[] {
        { 1339276475911802170u, 17326756823362992652u, 1339276475911802170u, 17326756823362992652u },
        { 16883907101178818071u, 2392363595881528507u, 16883907101178818071u, 2392363595881528507u },
        { 17807710638083243977u, 11386642273089333117u, 17807710638083243977u, 11386642273089333117u },
        { 14856514038419329858u, 11321208256705726632u, 14856514038419329858u, 11321208256705726632u },
        { 5506390257182112175u, 11558152029025675347u, 5506390257182112175u, 11558152029025675347u },
        { 2627269969186708090u, 11127046842769295279u, 2627269969186708090u, 11127046842769295279u },
        { 13249489095877573592u, 6448200895720732434u, 13249489095877573592u, 6448200895720732434u },
        { 6672943661827058747u, 12313023693722347505u, 8541604844749105600u, 3708519489660435410u },
        { 10909825397469545604u, 14136594038639536263u, 13166889319760548746u, 10281455926368990831u },
        { 6154153515257527551u, 2563493659094705079u, 4637166901879800135u, 14981188268931568591u },
        { 12032303211190865918u, 3337616284265952472u, 3202323650569624488u, 1943510677468973267u },
        { 10770164141547799520u, 11959700119741819295u, 10770164141547799520u, 11959700119741819295u },
        { 12390557292977432175u, 17291106456688396003u, 12390557292977432175u, 17291106456688396003u },
    };

    const auto& cases = renders::getCases();
    ASSERT_EQ (cases.size(), std::size (recorded));

    for (size_t i = 0; i < cases.size(); ++i)
    {
#ifdef _WIN32
        const auto portable = recorded[i].windowsPortable, fastest = recorded[i].windowsFastest;
#else
        const auto portable = recorded[i].portable, fastest = recorded[i].fastest;
#endif
        // Without AVX2 the fastest kernels are the portable ones.
        EXPECT_EQ (renders::fingerprint (renders::play (cases[i], false)), platform::hasAvx2() ? fastest : portable)
            << cases[i].name;
        EXPECT_EQ (renders::fingerprint (renders::play (cases[i], true)), portable)
            << cases[i].name << ", portable kernels";
    }
}
