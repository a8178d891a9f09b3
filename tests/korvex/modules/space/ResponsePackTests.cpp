/*
 * Checks how archives of impulse responses are indexed by entry name, decoded on request and
 * checked when a program names one. The first two tests write an archive into a scratch home
 * before asking a processor for its descriptor, because the descriptor reads that file. The last
 * test sets up no scratch home and relies on the default responses being available.
 */
#include "ResponsePack.h"
#include "korvex/modules/space/KorvexConvolutionReverbProcessor.h"
#include "korvex/modules/space/KorvexDelayProcessor.h"
#include "korvex/product/ProductFolders.h"
#include "support/ScratchHome.h"

#include <gtest/gtest.h>

using Delay = Halden::KorvexDelayProcessor;
using Reverb = Halden::KorvexConvolutionReverbProcessor;
using Names = IRDescriptor::Names;

TEST (ResponsePack, IndexesFoldersNamesAndVariants)
{
    const support::ScratchHome home;
    const auto wav = support::makeWav ({ { 0.5f } }, 48000);
    support::writePack (getReverbArchiveFile(), { { "Heaven/Chamber 1/Short.wav", wav },
                                                  { "Heaven/Chamber 1/Medium.wav", "not audio" },
                                                  { "Heaven/Hall/Deep/v1.2.wav", wav },
                                                  { "Heaven/Empty/None.wav", support::makeWav ({ {} }, 48000) },
                                                  { "Loud/Hall/Long.WAV", wav },
                                                  { "X.wav", wav } });
    auto pack = Reverb::getReverbIRDescriptor();

    // "Loud" is missing because its one entry ends in ".WAV", and the extension match is
    // case-sensitive. A file at the top level becomes its own folder, with an empty name and the
    // variant "X".
    EXPECT_EQ (pack->getFolders(), (Names { "Heaven", "X.wav" }));
    EXPECT_EQ (pack->getNames ("Heaven"), (Names { "Chamber 1", "Empty", "Hall" }));
    // Indexing goes by entry name alone, so "Medium" is listed although its bytes fail to decode
    // further down.
    EXPECT_EQ (pack->getVariants ("Heaven", "Chamber 1"), (Names { "Medium", "Short" }));
    EXPECT_EQ (pack->getVariants ("Heaven", "Hall"), Names { "v1.2" });
    EXPECT_EQ (pack->getVariants ("X.wav", ""), Names { "X" });
    EXPECT_TRUE (pack->getNames ("Loud").empty());
    EXPECT_TRUE (pack->hasEntry ("Heaven", "Chamber 1", "Short"));

    EXPECT_EQ (pack->loadImpulseResponse ("X.wav").value().samples[0][0], 0.5f);

    for (const auto* unusable : { "Heaven/Chamber 1/Medium.wav", "Heaven/Empty/None.wav", "Y.wav" })
        EXPECT_FALSE (pack->loadImpulseResponse (unusable)) << unusable;

    // Requests share one descriptor while it is held. It is released before the archive is
    // rewritten, so that the next request reads the new, empty pack.
    EXPECT_EQ (Reverb::getReverbIRDescriptor(), pack);
    pack.reset();
    support::writePack (getReverbArchiveFile(), {});
    EXPECT_TRUE (Reverb::getReverbIRDescriptor()->getFolders().empty());
}

TEST (ResponsePack, AnEntryThatUnpacksBeyondTheBoundIsRefused)
{
    const support::ScratchHome home;
    // The bytes begin with a valid WAV, so the 65 MiB of zeros after it are what gets the entry
    // refused.
    const auto huge = support::makeWav ({ { 0.5f } }, 48000) + std::string (65 << 20, '\0');
    support::writePack (getDelayArchiveFile(), { { "A/B/C.wav", huge } });
    EXPECT_FALSE (Delay::getDelayIRDescriptor()->loadImpulseResponse ("A/B/C.wav"));
}

TEST (ResponsePack, TheShippedPacksHoldTheDefaultsAndModulesRefuseOtherNames)
{
    EXPECT_TRUE (Delay::getDelayIRDescriptor()->loadImpulseResponse (Delay::defaultModel));
    EXPECT_TRUE (Reverb::getReverbIRDescriptor()->loadImpulseResponse (Reverb::defaultResponse));

    Delay delay ("Delay", 44100);
    EXPECT_TRUE (delay.checkProgramEntry ("Model", Delay::defaultModel));
    EXPECT_EQ (delay.checkProgramEntry ("IRName", "x").message, "Unknown Metadata key: IRName");
    EXPECT_EQ (delay.checkProgramEntry ("Model", "").message, "IR reference not valid: \"\"");
    EXPECT_EQ (delay.checkProgramEntry ("Model", 7).message, "IR reference not valid: 7");
    EXPECT_EQ (delay.checkProgramEntry ("Model", "a/b/c.wav").message, "Unknown IR reference: a/b/c.wav");
}
