/*
 * Builds one resource archive per run and writes it as a zip file. The file name in the first
 * argument selects which entries are made, and writeArchive then stores that map of names and
 * bytes at the same path. Errors travel as exceptions to main, which prints them and returns 1; a
 * wrong argument count returns 2.
 */
#include "artwork/Artwork.h"
#include "sounds/Sounds.h"

#include <future>
#include <iostream>
#include <stdexcept>

namespace
{
using namespace Resources;

Entries makeProductEntries (const juce::File& fontFile)
{
    // Both sounds render on their own threads while the artwork is made on this one. Each get()
    // waits for its result and rethrows whatever the task threw.
    auto hiss = std::async (std::launch::async, makeTapeHiss);
    auto tone = std::async (std::launch::async, makeCaptureTone);

    auto entries = makeArtwork (fontFile);
    entries["AmpexTape_Stereo96kHz.wav"] = hiss.get();
    entries["Tracer Tone 3 Stereo.wav"] = tone.get();
    return entries;
}

Entries makeEntries (const juce::String& archiveName, const juce::File& fontFile)
{
    if (archiveName == "Korvex.rsc")
        return makeProductEntries (fontFile);

    if (archiveName == "Delay.rsc")
        return makeDelayResponses();

    if (archiveName == "Reverb.rsc")
        return makeReverbResponses();

    throw std::runtime_error ("There is no archive named " + archiveName.toStdString());
}

/** Entries are stored as they are: pictures and noise hardly shrink, and the plug-in opens sooner. */
void writeArchive (const Entries& entries, const juce::File& file)
{
    constexpr int noCompression = 0;
    // Months count from 0 here, so this is January. Every entry gets the same stamp, whenever the
    // build runs.
    const juce::Time fixedDate (2024, 0, 1, 12, 0);

    juce::ZipFile::Builder zip;

    // The streams refer to the bytes without copying them, so entries must stay alive until the
    // zip is written.
    for (const auto& [name, bytes] : entries)
        zip.addEntry (new juce::MemoryInputStream (bytes, false), noCompression, name, fixedDate);

    const auto write = [&zip] (const juce::File& target)
    {
        juce::FileOutputStream stream (target);

        if (! stream.openedOk() || ! zip.writeToStream (stream, nullptr))
            return false;

        // Buffered data may fail only when it reaches the disk, so the status is read after the
        // flush.
        stream.flush();
        return stream.getStatus().wasOk();
    };

    // The target is replaced only after a complete write, so a failed one leaves an existing
    // archive as it was.
    const juce::TemporaryFile temporary (file);

    if (! file.getParentDirectory().createDirectory() || ! write (temporary.getFile())
        || ! temporary.overwriteTargetFileWithTemporary())
        throw std::runtime_error ("Cannot write " + file.getFullPathName().toStdString());
}

// Relative paths start from the working directory; an absolute path is taken as it is.
juce::File fileFromArgument (const char* argument)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argument));
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 3)
    {
        std::cerr << "Usage: resource_builder <Korvex.rsc | Delay.rsc | Reverb.rsc> <Inter Bold font file>\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI initialiser;

    try
    {
        const auto archive = fileFromArgument (argv[1]);
        // The entries are made first, so an unknown archive name throws before anything is
        // written.
        writeArchive (makeEntries (archive.getFileName(), fileFromArgument (argv[2])), archive);
        return 0;
    }
    catch (const std::exception& error)
    {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
