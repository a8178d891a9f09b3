/*
 * Builds the catalogue that the service starts with. Users come first because the traces and the
 * folder take their owners from that list; traces, folder and pack follow, all drawing ids from
 * one counter. Pictures are drawn and archives zipped here, while CatalogueContent supplies the
 * trace files and the pack's bank. File contents go into the catalogue's file store, and users,
 * items and packs keep only the names they get there.
 */
#include "exchange-standin/service/Catalogue.h"

#include <juce_cryptography/juce_cryptography.h>
#include <juce_graphics/juce_graphics.h>

namespace standin
{
namespace
{
constexpr int avatarSize = 96;
constexpr int coverSize = 256;
constexpr int verifiedCheckmark = 10;
constexpr size_t featuredEvery = 9;

constexpr std::array userNames { "mara_vale", "tom_okafor", "low_end_lena", "ribbon_room", "june_tapes" };
constexpr std::array adjectives { "Warm", "Bright", "Gritty", "Silky", "Wide", "Punchy", "Dusty", "Smooth" };
constexpr std::array sources { "Vocal", "Bass", "Drums", "Guitar", "Keys", "Master" };
// Five types run against six sources, so a source changes its type from one adjective to the next:
// Warm Vocal at index 0 is a full_signal_chain, while Bright Vocal at index 6 takes entry 1,
// compressor.
constexpr std::array entityTypes { "full_signal_chain", "compressor", "full_signal_chain", "entity_type_9",
                                   "full_signal_chain" };

std::string toString (const juce::MemoryOutputStream& stream)
{
    return { static_cast<const char*> (stream.getData()), stream.getDataSize() };
}

/** A ring on a gradient, in colours that follow from the name. */
std::string drawPicture (const std::string& name, int size)
{
    // The hash of the name seeds the generator, so a name keeps its hue in every run and at every
    // size.
    const auto hue = juce::Random (juce::String (name).hashCode64()).nextFloat();
    const auto colour = juce::Colour::fromHSV (hue, 0.6f, 0.85f, 1.0f);
    const juce::Image image (juce::Image::RGB, size, size, true, juce::SoftwareImageType());
    {
        // The Graphics object must be gone before the image is encoded, hence the inner block.
        const auto bounds = image.getBounds().toFloat();
        juce::Graphics g (image);
        g.setGradientFill (
            juce::ColourGradient::vertical (colour, colour.withRotatedHue (0.15f).darker (1.5f), bounds));
        g.fillAll();
        g.setColour (juce::Colours::white.withAlpha (0.6f));
        g.drawEllipse (bounds.reduced (bounds.getWidth() / 4), bounds.getWidth() / 16);
    }

    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (image, png);
    return toString (png);
}

std::string zip (const std::map<std::string, std::string>& files)
{
    juce::ZipFile::Builder builder;

    // The streams read the map's strings without copying them, so files must outlive
    // writeToStream; the builder owns and deletes the streams.
    for (const auto& [name, content] : files)
        builder.addEntry (new juce::MemoryInputStream (content.data(), content.size(), false), 1, name,
                          juce::Time::getCurrentTime());

    juce::MemoryOutputStream archive;
    builder.writeToStream (archive, nullptr);
    return toString (archive);
}

Json describeFile (const std::string& name, const std::string& content)
{
    return { { "filename", name },
             { "checksum", juce::SHA256 (content.data(), content.size()).toHexString().toStdString() } };
}

void addUsers (Catalogue& catalogue)
{
    for (const std::string name : userNames)
        catalogue.users.push_back ({ .id = catalogue.makeId(),
                                     .identity = name + "@example.com",
                                     .name = name,
                                     .biography = "Recording and mixing in a small room with too much gear.",
                                     .picture = catalogue.addFile (drawPicture (name, avatarSize)) });

    // The first user becomes the artist and follows the last one; everyone else follows the
    // artist, so both directions of following have data.
    auto& artist = catalogue.users.front();
    artist.type = "verified_artist";
    artist.checkmark = verifiedCheckmark;
    artist.followedIds.insert (catalogue.users.back().id);

    for (auto& user : catalogue.users)
        if (&user != &artist)
            user.followedIds.insert (artist.id);
}

Item& addTrace (Catalogue& catalogue, const CatalogueContent& content, const User& owner, const std::string& adjective,
                const std::string& source, const char* entityType)
{
    const Json metadata { { "TraceCategory", source },
                          { "TracePreamp", adjective + " valve preamp" },
                          { "TraceCompressor", "Optical leveller" },
                          { "TraceMasterEq", "Passive EQ" },
                          { "TraceEffect", "None" },
                          { "TraceNotes", "Traced at a moderate level." } };

    auto& item = catalogue.items.emplace_back (
        Item { catalogue.makeId(), owner.id, adjective + " " + source, entityType, metadata });
    // The file is made once the item is in the list with its id and metadata, but before addFolder
    // sets a folderId, so makeItemFile sees none.
    item.file = catalogue.addFile (content.makeItemFile (item));
    return item;
}

void addTraces (Catalogue& catalogue, const CatalogueContent& content)
{
    size_t index = 0;

    for (const auto* adjective : adjectives)
    {
        for (const auto* source : sources)
        {
            // Each owner gets two traces in a row: indices 0 and 1 go to the first user, 2 and 3
            // to the second, and index 10 starts over.
            const auto& owner = *std::next (catalogue.users.begin(), static_cast<int> (index / 2 % userNames.size()));
            auto& item =
                addTrace (catalogue, content, owner, adjective, source, entityTypes[index % entityTypes.size()]);
            item.featured = index % featuredEvery == 0;
            // The increment happens here, after featured has used the old index. Counts run 37,
            // 74, 10 and so on; 101 is prime, so the 48 traces all get different counts and none
            // reaches the folder's 120.
            item.downloadCount = static_cast<int> (++index * 37 % 101);
        }
    }
}

void addFolder (Catalogue& catalogue, const CatalogueContent& content)
{
    const auto& owner = catalogue.users.front();
    const auto folderId = catalogue.makeId();

    catalogue.items.push_back ({ .id = folderId,
                                 .ownerId = owner.id,
                                 .name = "Tracking Day",
                                 .entityType = Catalogue::folderType,
                                 .metadata = { { "Notes", "The chains that stay patched in all week." } },
                                 .featured = true,
                                 .downloadCount = 120 });

    for (size_t i = 0; i < 4; ++i)
        addTrace (catalogue, content, owner, "Session", sources[i], entityTypes[i]).folderId = folderId;
}

void addPack (Catalogue& catalogue, const CatalogueContent& content)
{
    auto& pack = catalogue.packs.emplace_back();
    pack.id = catalogue.makeId();
    pack.name = "Mara Vale Essentials";
    pack.presetNames = { "Lead Vocal", "Room Drums", "Round Bass" };

    // makePackBank receives the pack, so its id, name and preset names must be set before this
    // call.
    const auto bank = content.makePackBank (pack);
    const auto cover = drawPicture (pack.name, coverSize);

    pack.picture = catalogue.addFile (cover);
    // The checksums in the metadata are taken from the same bank and cover strings that go into
    // the archive, so they fit the unpacked files.
    pack.archive = catalogue.addFile (zip ({ { "bank.json", bank }, { "cover.png", cover } }));
    pack.metadata = { { "artist_name", "Mara Vale" },
                      { "subtitle", "Everyday chains" },
                      { "description", "Three starting points for a band session." },
                      { "tags", "vocal drums bass" },
                      { "release_date", "2025-12-01" },
                      { "num_presets", pack.presetNames.size() },
                      { "files",
                        { { "bank_file", describeFile ("bank.json", bank) },
                          { "image_file", describeFile ("cover.png", cover) } } } };
}
} // namespace

Catalogue generateCatalogue (const CatalogueContent& content)
{
    Catalogue catalogue;
    addUsers (catalogue);
    addTraces (catalogue, content);
    addFolder (catalogue, content);
    addPack (catalogue, content);
    return catalogue;
}
} // namespace standin
