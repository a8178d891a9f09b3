/*
 * Hands the same bytes to several pack readers in turn: the metadata reader through a file on
 * disk, the bank unzipper, the archive unpacker and the picture decoder. The paths that the
 * metadata names and the files that unpacking leaves must lie in a content folder, which is made
 * anew for each input, so that a listing shows the traces of one input alone.
 */
#include "fuzz/targets/Target.h"

#include "halden/juce_ext/Conversions.h"
#include "halden/juce_ext/graphics/PictureDecoding.h"
#include "korvex/presets/packs/PackArchive.h"
#include "korvex/presets/packs/PackMetadata.h"
#include "support/ScratchHome.h"

#include <fstream>

namespace fuzz
{
namespace
{
constexpr auto metadataSeed = R"({"id":"pack-7","version":2,"minimum_api_version":3000,"_filename_in_bucket":"files",
"release_date":"2024-05-06","num_presets":3,"subtitle":"Drums","artist_name":"Someone","description":"Loud","tags":"a",
"files":{"bank_file":{"filename":"banks/pack.bank","checksum":"00ff"},"image_file":{"filename":"old.png"},
"new_image_file":{"filename":"cover.png"}}})";

std::string makeArchive (const juce::StringArray& names, int compressionLevel)
{
    // The length from strlen leaves out the closing zero, so each archive entry is plain JSON
    // text.
    const juce::MemoryBlock content (metadataSeed, std::strlen (metadataSeed));
    juce::ZipFile::Builder builder;

    for (const auto& name : names)
        builder.addEntry (new juce::MemoryInputStream (content, true), compressionLevel, name, {});

    juce::MemoryOutputStream archive;
    builder.writeToStream (archive, nullptr);
    return { static_cast<const char*> (archive.getData()), archive.getDataSize() };
}

std::string makePicture (juce::ImageFileFormat&& format)
{
    juce::Image picture (juce::Image::ARGB, 9, 5, true);
    picture.setPixelAt (2, 3, juce::Colour (0x80ff8000));

    juce::MemoryOutputStream stream;
    format.writeImageToStream (picture, stream);
    return { static_cast<const char*> (stream.getData()), stream.getDataSize() };
}

/** The input as a pack's metadata file, as its downloaded archive, as a zipped bank, and as its cover picture. */
class PackTarget final : public Target
{
public:
    Inputs makeSeeds() override
    {
        return { metadataSeed, makeArchive ({ "pack.bank" }, 9), makeArchive ({ "a/", "a/b.bank", "cover.png" }, 0),
                 makePicture (juce::PNGImageFormat()), makePicture (juce::JPEGImageFormat()) };
    }

    bool run (const std::string& input) override
    {
        std::filesystem::remove_all (folder);
        std::filesystem::create_directory (folder);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the metadata is read from it.
        std::ofstream (file, std::ios::binary) << input;

        const auto metadata = PackMetadata::read (file);
        require (! metadata || (staysInside (metadata->bankFile.path) && staysInside (metadata->imageFile.path)),
                 "a pack's files lie in its folder");

        unzipBankData (input);

        const bool unpacked = unpackArchive (Halden::juce_ext::toJuceFile (file), folder / "unpacked").ok;
        // The scratch folder may hold just the content folder, and that just the input file and
        // perhaps "unpacked". An entry "../x" that was followed would land beside those two and
        // make three.
        require (listFiles (scratch.getPath()).size() == 1 && listFiles (folder).size() <= 2,
                 "an archive is unpacked into its folder");

        const auto picture = Halden::juce_ext::decodePicture (input.data(), input.size());
        // The width is widened before the multiplication: 65536 by 65536 is 4294967296, which an
        // int cannot hold.
        require (! picture.isValid()
                     || (juce::int64) picture.getWidth() * picture.getHeight()
                            <= Halden::juce_ext::maximumPicturePixels,
                 "a picture is not too big");

        return metadata || unpacked || picture.isValid();
    }

private:
    bool staysInside (const platform::Path& path) const
    {
        // The empty last element adds a separator, so a sibling such as "content2" does not pass
        // as a prefix. Normalising folds "content/../x" to "x" first. An empty path names no file
        // and passes.
        return path.empty() || path.lexically_normal().native().starts_with ((folder / "").native());
    }

    // Declared first, since the paths below are built from it.
    const support::ScratchFolder scratch;
    const platform::Path folder = scratch / "content", file = folder / "Pack.kxjs";
};
} // namespace

std::unique_ptr<Target> createPackTarget()
{
    return std::make_unique<PackTarget>();
}
} // namespace fuzz
