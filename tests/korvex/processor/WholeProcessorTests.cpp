#include "korvex/processor/ProcessorRenders.h"
#include "support/KeptRenders.h"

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
        { 4335660325892687982u, 18254357905648881827u, 7007181771937497615u, 18254357905648881827u },
        { 8368142323008658746u, 2178827268092777068u, 1855734408136417177u, 15458993314358442783u },
        { 26757406814331655u, 15005253063988407911u, 7292168938222336846u, 2295512664268211963u },
        { 1376870660014309095u, 388222289114626751u, 4489749217478470243u, 1912916166041835063u },
        { 17570895136786223913u, 6529392482400156613u, 9420270250639295068u, 340069671108939147u },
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
        for (const bool isPortable : { false, true })
        {
            const auto render = renders::play (cases[i], isPortable);
            support::keepRender (std::string (cases[i].name) + (isPortable ? ", portable" : ", fastest"),
                                 { render.left, render.right }, render.readings);

            // Without AVX2 the fastest kernels are the portable ones.
            EXPECT_EQ (renders::fingerprint (render), isPortable || ! platform::hasAvx2() ? portable : fastest)
                << cases[i].name << (isPortable ? ", portable kernels" : "");
        }
    }
}
