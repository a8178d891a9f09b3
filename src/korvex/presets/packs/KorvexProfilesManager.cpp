/*
 * Builds the list of packs from the metadata files in two content folders and extends it as
 * announcements arrive. An announcement is first written as a metadata file, then goes through the
 * same loadPackFile() as the files found at the start. The login context, attached once, provides
 * the download source that the install threads ask for, and its action messages lead to the
 * announcements. The mutex guards the list and the download source, and is released before a pack
 * is updated or waited for.
 */
#include "korvex/presets/packs/KorvexProfilesManager.h"

#include "halden/juce_ext/Conversions.h"
#include "korvex/presets/FileNames.h"
#include "korvex/product/ProductFolders.h"
#include "lumen/LumenMessages.h"
#include "lumen/account/AutoLoginManager.h"
#include "platform/Files.h"
#include "platform/SafeNames.h"

using namespace Halden;
using namespace Halden::juce_ext;

namespace
{
constexpr int packFileIndent = 4;

// The capture's level filter is tuned to the 960 Hz.
constexpr auto productDataDocument = R"({
    "StaticCurveDataProps": {
        "freq_to_test": 960,
        "num_points": 50,
        "scaling_constant_min_dB": -50,
        "scaling_constant_max_dB": -1,
        "min_time_per_level": 0.5
    }
})";

std::string toPackFileName (const std::string& packName)
{
    return packName + "." + getProfilePackExtension();
}
} // namespace

KorvexProfilesManager::KorvexProfilesManager() : productData (json::parse (productDataDocument).value_or (Json()))
{
    (void) platform::createFolder (toPath (getUserContentFolder())); // without it there are just no packs

    // A name found in both folders gives one pack: the shared folder's file comes second and is
    // handed to the existing pack as an update.
    loadPackFilesIn (getUserContentFolder());
    loadPackFilesIn (getSharedContentFolder());
}

KorvexProfilesManager::~KorvexProfilesManager()
{
    // The context is shared and may outlive the manager, so it must not keep a pointer to it.
    if (loginContext != nullptr)
        loginContext->removeActionListener (this);
}

void KorvexProfilesManager::loadPackFilesIn (const juce::File& folder)
{
    for (const auto& name : listFileStems (toPath (folder), getProfilePackExtension()))
        loadPackFile (toJuceFile (toPath (folder) / platform::toPath (toPackFileName (name))));
}

int KorvexProfilesManager::getNumPacks() const
{
    const std::scoped_lock lock (mutex);
    return static_cast<int> (packs.size());
}

ProgramBankReference& KorvexProfilesManager::getPack (int index) const
{
    const std::scoped_lock lock (mutex);
    // The reference stays valid after the lock is released: packs are never removed, and growth of
    // the vector moves only the pointers to them. An index outside the list throws.
    return *packs.at (static_cast<size_t> (index));
}

int KorvexProfilesManager::indexOfPack (const std::string& packName) const
{
    const std::scoped_lock lock (mutex);
    const auto found = std::ranges::find (packs, packName, &ProgramBankReference::getName);
    return found != packs.end() ? static_cast<int> (found - packs.begin()) : -1;
}

juce::Image KorvexProfilesManager::getProductPicture (const std::string& name) const
{
    return pictureSource ? pictureSource (name) : juce::Image();
}

const ProgramBank& KorvexProfilesManager::getPackBank (int index) const
{
    if (! juce::isPositiveAndBelow (index, getNumPacks()))
        return getDefaultBank();

    const auto& pack = getPack (index);
    // Must come before getBank(), which could otherwise give null for a pack whose files are still
    // being read.
    pack.waitWhileInstalling();

    const auto* bank = pack.getBank();
    return bank != nullptr ? *bank : getDefaultBank();
}

std::vector<std::span<const SearchCandidate>> KorvexProfilesManager::getSearchCandidates() const
{
    std::vector<std::span<const SearchCandidate>> candidates;

    for (int index = 0; index < getNumPacks(); ++index)
        if (const auto ofPack = getPack (index).getSearchCandidates(); ! ofPack.empty())
            candidates.push_back (ofPack);

    return candidates;
}

int KorvexProfilesManager::loadPackFile (const juce::File& packFile)
{
    const auto file = toPath (packFile);

    if (const auto index = indexOfPack (platform::toUtf8 (file.stem())); index >= 0)
    {
        getPack (index).updatePackMetadata (file);
        return index;
    }

    // Built before the lock is taken, so that readers of the list do not wait while the metadata
    // is read. No other pack can slip in, as the list grows on one thread.
    auto pack = std::make_unique<ProgramBankReference> (file, *this);

    const std::scoped_lock lock (mutex);
    packs.push_back (std::move (pack));
    return static_cast<int> (packs.size()) - 1;
}

void KorvexProfilesManager::addAnnouncedPack (const LumenAnnouncement& announcement)
{
    const auto version = announcement.version.value_or (0);

    // With version 3 in the list, an announced 3 is ignored and a 4 goes on. An announcement
    // without a version counts as 0.
    if (const auto index = indexOfPack (announcement.title); index >= 0 && getPack (index).getVersion() >= version)
        return;

    // A pack whose file has been written waits for its load; a second announcement of it counts only when newer.
    if (const auto written = writtenAnnouncements.find (announcement.title);
        written != writtenAnnouncements.end() && written->second >= version)
        return;

    const auto folder = toPath (getUserContentFolder());
    const auto file = platform::joinName (folder, toPackFileName (announcement.title));

    // The title becomes a file name, so it is checked before anything is written.
    if (! file || ! platform::isSafeName (announcement.title) || ! platform::createFolder (folder))
        return;

    auto document = announcement.entityMetadata.value_or (Json());

    // The three keys below can only be set on an object, and they replace any values of the same
    // name in the announcement's own metadata.
    if (! document.is_object())
        document = Json::object();

    document[PackMetadata::versionKey] = version;
    document[PackMetadata::idKey] = announcement.id;
    document[PackMetadata::fileNameInBucketKey] = announcement.fileNameInBucket.value_or ("");

    // Loaded after the announcement's callback has returned, for the pack's listeners may react at length.
    if (! platform::replaceFile (*file, json::dump (document, packFileIndent)))
        return;

    // Noted only after a successful write, so that a failed one is tried again at the next
    // announcement.
    writtenAnnouncements[announcement.title] = version;
    juce::MessageManager::callAsync (
        [manager = juce::WeakReference<KorvexProfilesManager> (this), written = toJuceFile (*file),
         title = announcement.title, version]
        {
            if (manager == nullptr)
                return;

            manager->loadPackFile (written);

            // Versions 5 and 6 may both be written before the first callback runs. That callback
            // then finds 6 noted and leaves the entry for the second one, which erases it.
            if (const auto found = manager->writtenAnnouncements.find (title);
                found != manager->writtenAnnouncements.end() && found->second == version)
                manager->writtenAnnouncements.erase (found);
        });
}

void KorvexProfilesManager::attachLoginContext (std::shared_ptr<AutoLoginManager> context)
{
    {
        const std::scoped_lock lock (mutex);

        if (loginContext != nullptr)
            return;

        loginContext = context;
    }

    // The reference to the context holds because loginContext keeps it alive, and the packs, whose
    // threads make this call, are declared later and so destroyed first.
    const auto requestAddress = [&exchange = *context] (const std::string& packId)
    {
        exchange.refreshLoginIfNeeded (false);

        LumenStringResponse response;
        const auto errorText = exchange.client.requestPackDownloadUrl (packId, response);
        return PackDownloadSource::Answer { errorText, toJuceString (response.value) };
    };

    setDownloadSource ({ .requestAddress = requestAddress });
    // Listening starts before the check is requested, or its answer could be missed.
    context->addActionListener (this);
    context->requestNotificationCheck (false);
}

void KorvexProfilesManager::actionListenerCallback (const juce::String& message)
{
    // Each update goes through all announcements again; addAnnouncedPack() drops those already
    // known.
    if (message == LumenMessages::notificationsUpdated && loginContext != nullptr)
        for (const auto& announcement : loginContext->getDownloadablePackAnnouncements())
            addAnnouncedPack (announcement);
}

void KorvexProfilesManager::setDownloadSource (PackDownloadSource source)
{
    const std::scoped_lock lock (mutex);
    downloadSource = std::move (source);
}

std::optional<PackDownloadSource> KorvexProfilesManager::getDownloadSource() const
{
    const std::scoped_lock lock (mutex);
    return downloadSource;
}

Json KorvexProfilesManager::getStaticCurveDataProps() const
{
    return json::getObject (productData, "StaticCurveDataProps");
}

void KorvexProfilesManager::startTestSignalExport (TestSignalExporter exporter)
{
    const std::scoped_lock lock (mutex);

    // A thread that has finished but was not joined is still joinable, so the export does not run
    // twice. The jthread's destructor requests the stop and joins.
    if (! testSignalExport.joinable())
        testSignalExport =
            std::jthread ([this, write = std::move (exporter)] (std::stop_token stop) { write (*this, stop); });
}
