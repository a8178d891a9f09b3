#pragma once

#include "korvex/settings/UpdateAddresses.h"
#include "lumen/support/Workers.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <mutex>

enum class UpdateState
{
    upToDate,
    updateAvailable,
    beta,
    noLatestVersion
};

/** What is known about the installed release and the latest one. */
struct VersionInfo
{
    UpdateState getUpdateState() const;

    juce::String installedVersion;
    juce::String latestVersion {}; ///< empty when the server has never named one
    juce::String lastUpdateSummary {};
    juce::String changelog {};
};

/** Asks the update server for the latest version and its changelog, on a thread of its own.

    The first check starts with the object, and destroying it cancels one that is running.
    Every member may be called from any thread.
*/
class PluginVersionChecker
{
public:
    PluginVersionChecker();

    /** The process's checker, which lives for as long as someone holds it. */
    static std::shared_ptr<PluginVersionChecker> getSharedInstance();

    /** Starts a check, unless one is running. Either way every listener hears of a result. */
    void asyncRefresh();

    /** A listener is triggered after each check, and at once when none is running. */
    void addListener (juce::AsyncUpdater* listener);
    void removeListener (juce::AsyncUpdater* listener);

    VersionInfo getInfo() const;
    juce::String getDownloadUrl (platform::System system = platform::thisSystem) const;

private:
    void refresh();

    // These fill in their part of a result, and give an error text that is empty on success.
    juce::String fetchLatestVersion (VersionInfo& result) const;
    juce::String fetchChangelog (VersionInfo& result) const;

    const UpdateAddresses addresses = UpdateAddresses::forThisProduct();

    mutable std::mutex mutex;
    VersionInfo info;
    bool refreshInProgress = false;
    juce::Array<juce::AsyncUpdater*> listeners;

    JobPool pool; // last, because its job uses everything above

    JUCE_DECLARE_NON_COPYABLE (PluginVersionChecker)
};
