/*
 * Builds what the preset tests work on: programs in memory, bank and program documents as JSON,
 * and an installed pack on disk. The document builders only return values, while the pack writer
 * nests the caller's programs in a bank document and puts its three files down through writeFile.
 */
#pragma once

#include "halden/juce_ext/Conversions.h"
#include "korvex/product/ProductFolders.h"
#include "korvex/product/PrototypeProgram.h"
#include "korvex/product/keys/ProgramKeys.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

inline Halden::Program makeProgram (float inputLevel, const char* type = ProgramValues::userPreset)
{
    auto program = getPrototypeProgram();
    program.setParameterValue (0, inputLevel);
    program.setMetadataValue (ProgramKeys::tracerPresetType, type);
    return program;
}

inline void writeFile (const platform::Path& file, std::string_view content)
{
    /* ASSERT_TRUE returns from this helper only, so after a failure here the calling test runs on,
       already marked as failed. */
    ASSERT_TRUE (platform::createFolder (file.parent_path()));
    ASSERT_TRUE (platform::replaceFile (file, content));
}

inline Halden::Json makeBankDocument (const std::string& name, const std::string& application, Halden::Json programs,
                                      int version = 3300)
{
    return { { "Name", name },
             { "Application", { { "Name", application } } },
             { "Attributes", { { "Version", version } } },
             { "Programs", std::move (programs) } };
}

inline Halden::Json makeProgramDocument (const std::string& name, double inputLevel)
{
    return { { "Name", name }, { "Parameters", Halden::Json::array ({ { { "Input Level", inputLevel } } }) } };
}

/** Puts the pack "Pack" with these program documents into the home folder, and gives its metadata file. */
inline juce::File writeInstalledPack (Halden::Json profiles)
{
    /* The folder and the file names stand apart in the metadata, so the paths written below must
       join them: "files" and "pack.bank" give files/pack.bank. */
    const Halden::Json metadata { { "id", "pack-7" },
                                  { "version", 1 },
                                  { "_filename_in_bucket", "files" },
                                  { "files",
                                    { { "bank_file", { { "filename", "pack.bank" } } },
                                      { "image_file", { { "filename", "cover.png" } } } } } };

    juce::MemoryOutputStream picture;
    juce::PNGImageFormat().writeImageToStream (juce::Image (juce::Image::RGB, 8, 8, true), picture);

    const auto folder = Halden::juce_ext::toPath (getUserContentFolder());
    writeFile (folder / "files/pack.bank", makeBankDocument ("Pack", "Korvex - Tracer", std::move (profiles)).dump());
    /* The size goes along with the pointer because PNG data contains zero bytes, at which a plain
       C string would end. */
    writeFile (folder / "files/cover.png", { static_cast<const char*> (picture.getData()), picture.getDataSize() });
    writeFile (folder / "Pack.kxjs", metadata.dump());
    return Halden::juce_ext::toJuceFile (folder / "Pack.kxjs");
}
