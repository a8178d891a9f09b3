/*
 * Takes a pack from its metadata file to a finished bank. Reading usable metadata starts a thread,
 * which verifies the pack's files, fetches and unpacks an archive if they do not pass, verifies
 * them again and builds the bank. The thread adds the build before it sets the status to
 * installed, so that getContent() finds it complete. The mutex guards the metadata, the builds and
 * the network flag, and a condition variable wakes those who wait for local work.
 */
#include "korvex/presets/packs/ArtistPackInstaller.h"

#include "halden/juce_ext/Conversions.h"
#include "halden/juce_ext/graphics/PictureDecoding.h"
#include "halden/juce_ext/net/HttpRequest.h"
#include "korvex/presets/banks/ProgramFileLimits.h"
#include "korvex/presets/packs/KorvexProfilesManager.h"
#include "korvex/presets/packs/PackArchive.h"
#include "korvex/presets/search/SearchText.h"
#include "korvex/product/ProgramUpdateHandler.h"
#include "korvex/product/keys/ProgramKeys.h"
#include "platform/Files.h"

#include <juce_cryptography/juce_cryptography.h>

#include <iostream>

using namespace Halden;
using namespace Halden::juce_ext;

namespace
{
constexpr int exchangePollMs = 500;

/** One insertion, so that the lines of packs that fail together do not mix. */
bool reportFailure (const std::string& line)
{
    std::cerr << line + "\n" << std::flush;
    return false;
}

bool verifyFile (const PackMetadata::File& entry, const std::string& role)
{
    const auto file = toJuceFile (entry.path);

    if (! file.existsAsFile())
        return reportFailure (role + " file does not exist: " + platform::toUtf8 (entry.path));

    // A file without a checksum passes by its mere existence.
    if (entry.checksum && juce::SHA256 (file).toHexString().toStdString() != *entry.checksum)
        return reportFailure (role + " file hash mismatch: " + platform::toUtf8 (entry.path));

    return true;
}

bool verifyFiles (const PackMetadata& pack)
{
    // Stops at the first failure, so a bad bank file leaves the image unchecked. The failure is
    // printed even when a download then replaces the files.
    return verifyFile (pack.bankFile, "Bank") && verifyFile (pack.imageFile, "Image");
}
} // namespace

// The file's stem, not its content, names the pack, and KorvexProfilesManager::loadPackFile()
// looks packs up by the same stem.
ArtistPackInstaller::ArtistPackInstaller (const platform::Path& metadataFile, KorvexProfilesManager& manager,
                                          juce::ChangeBroadcaster& ownerToNotify)
    : juce::Thread ("Pack installer"),
      profilesManager (manager),
      owner (ownerToNotify),
      packName (platform::toUtf8 (metadataFile.stem()))
{
    readPackMetadata (metadataFile);
}

ArtistPackInstaller::~ArtistPackInstaller()
{
    cancel();
}

void ArtistPackInstaller::cancel()
{
    signalThreadShouldExit();
    // Wakes the thread from its pause in download(), which would otherwise last up to 500 ms.
    notify();
    waitForThreadToExit (-1);
}

void ArtistPackInstaller::setStatus (PackInstallStatus newStatus)
{
    {
        // The status is atomic, yet it changes under the lock: otherwise waitForLocalWork() could
        // test the old value, miss the notification and sleep on.
        const std::scoped_lock lock (mutex);
        status = newStatus;
        isUsingNetwork = false;
    }

    stateChanged.notify_all();
    owner.sendChangeMessage();
}

void ArtistPackInstaller::readPackMetadata (const platform::Path& metadataFile)
{
    // The old thread must be gone before the status turns idle, or its result could land on top of
    // the new state.
    cancel();
    setStatus (PackInstallStatus::idle);

    auto pack = PackMetadata::read (metadataFile);
    const bool needsNewerProduct = pack && pack->minimumProductVersion > profilesManager.getProductVersion();

    // A version that this product cannot use must not keep out an older one that it can.
    if (needsNewerProduct)
        pack->version.reset();

    {
        const std::scoped_lock lock (mutex);
        metadata = pack.value_or (PackMetadata());
    }

    if (! pack)
        setStatus (PackInstallStatus::failed);
    else if (needsNewerProduct)
        setStatus (PackInstallStatus::needsNewerProduct);
    else
        startInstall();
}

void ArtistPackInstaller::startInstall()
{
    if (status != PackInstallStatus::idle && status != PackInstallStatus::failed)
        return;

    // run() sets the status to failed shortly before its thread ends, and startThread() refuses
    // while that thread is alive.
    waitForThreadToExit (-1);
    // Comes before the start, or a quick thread's result could be overwritten with installing.
    setStatus (PackInstallStatus::installing);

    if (! startThread())
        setStatus (PackInstallStatus::failed);
}

void ArtistPackInstaller::waitForLocalWork() const
{
    const auto isSettled = [this]
    { return status != PackInstallStatus::idle && status != PackInstallStatus::installing; };

    std::unique_lock lock (mutex);
    stateChanged.wait (lock, [&] { return isUsingNetwork || isSettled(); });
}

PackMetadata ArtistPackInstaller::getMetadata() const
{
    const std::scoped_lock lock (mutex);
    return metadata;
}

const ArtistPackInstaller::Content* ArtistPackInstaller::getContent() const
{
    const std::scoped_lock lock (mutex);
    // The status becomes installed only after a build was added, so back() exists. Replaced builds
    // stay in the vector, which keeps pointers given out earlier valid.
    return status == PackInstallStatus::installed ? builds.back().get() : nullptr;
}

void ArtistPackInstaller::run()
{
    const auto result = install (getMetadata());

    // Whoever cancels either starts again or destroys the pack.
    if (threadShouldExit())
        return;

    setStatus (result);
    profilesManager.sendChangeMessage();
}

PackInstallStatus ArtistPackInstaller::install (const PackMetadata& pack)
{
    try
    {
        // A cancelled run also gives failed here, but run() drops that result.
        return downloadAndVerify (pack) && ! threadShouldExit() ? buildBank (pack) : PackInstallStatus::failed;
    }
    catch (const std::exception& error)
    {
        reportFailure (std::string ("Failed to install pack: ") + error.what());
        return PackInstallStatus::failed;
    }
}

bool ArtistPackInstaller::downloadAndVerify (const PackMetadata& pack)
{
    if (verifyFiles (pack))
        return true;

    // Without a name in the bucket there is nothing to fetch, and the bank file's path tells which
    // folder to unpack into.
    if (pack.fileNameInBucket.empty() || pack.bankFile.path.empty())
        return false;

    {
        const std::scoped_lock lock (mutex);
        isUsingNetwork = true;
    }

    // Lets waitForLocalWork() return now, before the wait for a download source, which may last
    // until the pack is cancelled.
    stateChanged.notify_all();
    const juce::TemporaryFile archive (".zip");

    if (! download (pack, archive.getFile()))
        return false;

    if (const auto unpacked = unpackArchive (archive.getFile(), pack.bankFile.path.parent_path()); ! unpacked)
        return reportFailure ("Failed to unzip pack: " + unpacked.message);

    return verifyFiles (pack);
}

bool ArtistPackInstaller::download (const PackMetadata& pack, const juce::File& archive)
{
    while (! threadShouldExit() && ! profilesManager.getDownloadSource())
        wait (exchangePollMs);

    if (threadShouldExit())
        return false;

    // A copy, so that no lock is held during the blocking request. A source is only ever replaced,
    // not removed, so this second call finds one too.
    const auto source = *profilesManager.getDownloadSource();
    const auto answer = source.requestAddress (pack.id);

    if (answer.errorText.isNotEmpty())
        return reportFailure ("Failed to download pack: " + answer.errorText.toStdString());

    auto request = HttpRequest::get (answer.address);
    request.timeoutMs = source.stallTimeoutMs;
    const auto response = request.downloadTo (archive);

    return response.isSuccess() || reportFailure ("Failed to download pack: " + std::to_string (response.statusCode));
}

std::unique_ptr<ProgramBank> ArtistPackInstaller::parseBankJson (std::string_view text) const
{
    if (! text.starts_with ('{'))
        return nullptr;

    auto bank = std::make_unique<ProgramBank> (ProgramValues::defaultName, profilesManager.getProfilePrototype(),
                                               profilesManager.getProfileDescriptor());

    return bank->fromJsonText (text, ProgramUpdateHandler::create (true).get()) ? std::move (bank) : nullptr;
}

PackInstallStatus ArtistPackInstaller::buildBank (const PackMetadata& pack)
{
    const auto bytes = platform::readFile (pack.bankFile.path, maximumBankFileBytes).value_or ("");
    auto bank = parseBankJson (bytes);

    if (bank == nullptr)
        if (const auto unzipped = unzipBankData (bytes))
            bank = parseBankJson ({ unzipped->begin(), unzipped->getSize() });

    if (bank == nullptr)
        return PackInstallStatus::failed;

    // The bank has a version of its own beside the metadata's minimum. With product version 7, a
    // bank of version 8 is refused and one of version 7 is kept.
    if (bank->getVersion() > profilesManager.getProductVersion())
        return PackInstallStatus::needsNewerProduct;

    // Comes before the loop, so that candidate i describes program i of the final order.
    bank->sortPrograms();

    auto content = std::make_unique<Content>();
    // The leading space keeps the first tag apart from the last word of the search text.
    const auto tags = pack.tags ? " " + toSearchCase (*pack.tags) : std::string();

    for (int index = 0; index < bank->getNumPrograms(); ++index)
    {
        // A loaded profile is found again by its bank's name, so that must be the pack's.
        auto& program = bank->getProgram (index);
        program.setBank (packName);
        content->searchCandidates.emplace_back (packName, program.getName(),
                                                makeTraceSearchText (packName, program) + tags);
    }

    content->bank = std::move (bank);
    content->picture = Halden::juce_ext::loadPicture (toJuceFile (pack.imageFile.path));

    const std::scoped_lock lock (mutex);
    builds.push_back (std::move (content));
    return PackInstallStatus::installed;
}
