#pragma once

#include "lumen/support/Workers.h"

#include <juce_graphics/juce_graphics.h>

#include <deque>
#include <list>
#include <mutex>
#include <set>
#include <unordered_map>

/** The pictures of the exchange, from memory, from a folder or, failing both, downloaded into that folder.

    A finished download broadcasts its key, and the views that wait for that key ask again. A failed one
    leaves nothing behind and is silent. Listeners must remove themselves before they are destroyed.
*/
class ProfileImageCache final : public juce::ActionBroadcaster
{
public:
    /** The process-wide instance. */
    static std::shared_ptr<ProfileImageCache> create();

    ~ProfileImageCache() override;

    /** Null while the picture is not there; the listener, if any, is then added. Any other result lives as long
        as the cache, and is an invalid image for a file that is no picture. Never waits for the network.
    */
    juce::Image* getImage (const std::string& key, const std::string& address, juce::ActionListener* listener,
                           const juce::File& folder);

private:
    struct Download
    {
        std::string key, address;
        juce::File file;
    };

    void startDownload (Download download);
    void runDownloads (WorkerThread& thread);
    bool runNextDownload();

    std::mutex mutex;
    std::unordered_map<std::string, juce::Image> images;
    std::set<std::string> pendingKeys;
    std::deque<Download> waitingDownloads;
    std::list<WorkerThread> workers;
};
