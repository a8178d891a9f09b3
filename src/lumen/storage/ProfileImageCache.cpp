/*
 * Serves pictures by key from memory, then from a folder, and otherwise queues a download and
 * answers null. Callers and up to four worker threads share the maps and the queue under one
 * mutex, which is free during the transfer. A successful download broadcasts its key, and the next
 * getImage loads the file.
 */
#include "lumen/storage/ProfileImageCache.h"

#include "halden/juce_ext/graphics/PictureDecoding.h"
#include "halden/juce_ext/net/HttpRequest.h"
#include "halden/juce_ext/net/WebAddress.h"
#include "lumen/support/SharedInstance.h"
#include "platform/SafeNames.h"

namespace
{
constexpr size_t maximumWorkers = 4;

/** The key comes from the service. One that is no plain file name has no file: it counts as no key at all. */
std::optional<juce::File> getPictureFile (const juce::File& folder, const std::string& key)
{
    const auto path = platform::joinName (platform::toPath (folder.getFullPathName().toStdString()), key);

    if (path)
        return juce::File (platform::toUtf8 (*path));

    return std::nullopt;
}
} // namespace

std::shared_ptr<ProfileImageCache> ProfileImageCache::create()
{
    return SharedInstance<ProfileImageCache>::obtain();
}

ProfileImageCache::~ProfileImageCache()
{
    // All at once, so that their stalled downloads are not waited for one after the other.
    for (auto& worker : workers)
        worker.signalThreadShouldExit();
}

juce::Image* ProfileImageCache::getImage (const std::string& key, const std::string& address,
                                          juce::ActionListener* listener, const juce::File& folder)
{
    const auto file = folder == juce::File() ? std::nullopt : getPictureFile (folder, key);

    if (key.empty() || ! file)
        return nullptr;

    const std::scoped_lock lock (mutex);

    // The pointer stays valid as other pictures are added, because an unordered_map does not move
    // its elements.
    if (const auto found = images.find (key); found != images.end())
        return &found->second;

    // A picture's file appears only once it is whole.
    if (file->existsAsFile())
        return &(images[key] = Halden::juce_ext::loadPicture (*file));

    // Added under the lock, so that no broadcast is lost: a download that completes after the file
    // test above must take the lock before it sends its key.
    addActionListener (listener);

    // The key is inserted last, as one left pending after a bad address or an uncreatable folder
    // would block later attempts.
    if (Halden::juce_ext::isWebAddress (address) && folder.createDirectory() && pendingKeys.insert (key).second)
        startDownload ({ key, address, *file });

    return nullptr;
}

void ProfileImageCache::startDownload (Download download)
{
    waitingDownloads.push_back (std::move (download));

    // pendingKeys already holds the new key, so the first download sees 0 < min (1, 4) and starts
    // a worker; with four workers, a fifth download waits in the queue.
    if (workers.size() < std::min (pendingKeys.size(), maximumWorkers))
        workers.emplace_back ("Picture download", [this] (WorkerThread& thread) { runDownloads (thread); });

    for (auto& worker : workers)
        worker.notify();
}

void ProfileImageCache::runDownloads (WorkerThread& thread)
{
    while (! thread.threadShouldExit())
        if (! runNextDownload())
            thread.wait (-1);
}

bool ProfileImageCache::runNextDownload()
{
    std::unique_lock lock (mutex);

    if (waitingDownloads.empty())
        return false;

    const auto download = waitingDownloads.front();
    waitingDownloads.pop_front();

    lock.unlock();
    const auto response = Halden::juce_ext::HttpRequest::get (download.address).downloadTo (download.file);
    lock.lock();

    // Erased after a failure too, so that the next getImage can try again.
    pendingKeys.erase (download.key);

    if (response.isSuccess())
        sendActionMessage (download.key);

    return true;
}
