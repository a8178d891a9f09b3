/*
 * Fetches two JSON documents in a pool job and publishes them as one VersionInfo. The job works on
 * a copy, so readers get the previous result until both requests are done. The mutex guards the
 * info, the listeners and the flag that admits one job at a time, and it is not held during the
 * requests.
 */
#include "korvex/settings/PluginVersionChecker.h"

#include "halden/juce_ext/net/HttpRequest.h"
#include "korvex/product/PluginProperties.h"
#include "lumen/support/SharedInstance.h"

namespace
{
constexpr int requestTimeoutMs = 5000;
constexpr int httpOk = 200;
constexpr auto changelogFailureText = "There was an error getting the changelog from the update server.";

// One of the two is filled: the error stays empty exactly when the object holds a JSON object.
struct Document
{
    juce::var object {};
    juce::String error {};
};

Document fetchDocument (const juce::String& address)
{
    auto request = Halden::juce_ext::HttpRequest::get (address);
    request.headers = "Content-Type: application/json";
    request.timeoutMs = requestTimeoutMs;
    const auto response = request.send();

    if (response.statusCode <= 0)
        return { .error = "Server replied with error" };

    // A body that can't be parsed becomes a void var and fails the object test below, so a web
    // page sent with status 200 counts as an error.
    const auto value = response.parseJson().value_or (juce::var());

    if (response.statusCode != httpOk || value.getDynamicObject() == nullptr)
        return { .error = "Unexpected response from server" };

    return { .object = value };
}
} // namespace

UpdateState VersionInfo::getUpdateState() const
{
    if (latestVersion.isEmpty())
        return UpdateState::noLatestVersion;

    // The natural order compares digits as numbers: installed 1.9.0 comes before latest 1.10.0 and
    // gives updateAvailable, where a plain text comparison would give beta.
    const auto order = installedVersion.compareNatural (latestVersion);

    if (order == 0)
        return UpdateState::upToDate;

    return order < 0 ? UpdateState::updateAvailable : UpdateState::beta;
}

PluginVersionChecker::PluginVersionChecker()
    : info { PluginProperties::getSharedInstance()->getExchangeConfiguration().productVersion }
{
    asyncRefresh();
}

std::shared_ptr<PluginVersionChecker> PluginVersionChecker::getSharedInstance()
{
    return SharedInstance<PluginVersionChecker>::obtain();
}

void PluginVersionChecker::asyncRefresh()
{
    const std::scoped_lock lock (mutex);

    // Testing and setting the flag is one step under the lock, so two callers can't both queue a
    // job. refresh() clears it when it publishes.
    if (! std::exchange (refreshInProgress, true))
        pool.addJob ([this] { refresh(); });
}

// Shares its lock with the publishing step of refresh(). A listener is thus either in the list
// when the result arrives, or finds the flag cleared and is triggered here. Triggering only posts
// a message, so no callback runs under the mutex.
void PluginVersionChecker::addListener (juce::AsyncUpdater* listener)
{
    const std::scoped_lock lock (mutex);
    listeners.addIfNotAlreadyThere (listener);

    if (! refreshInProgress)
        listener->triggerAsyncUpdate();
}

// Since refresh() triggers under this lock, it can't reach the listener once this has returned. An
// update posted before that may still be pending.
void PluginVersionChecker::removeListener (juce::AsyncUpdater* listener)
{
    const std::scoped_lock lock (mutex);
    listeners.removeAllInstancesOf (listener);
}

VersionInfo PluginVersionChecker::getInfo() const
{
    const std::scoped_lock lock (mutex);
    return info;
}

juce::String PluginVersionChecker::getDownloadUrl (platform::System system) const
{
    return addresses.getInstaller (getInfo().latestVersion, system);
}

void PluginVersionChecker::refresh()
{
    // Starting from the current info keeps the last known version when the request for it fails.
    auto result = getInfo();
    fetchLatestVersion (result);
    fetchChangelog (result);

    // One step, so that a listener or a request that arrives meanwhile is answered by this check or the next.
    const std::scoped_lock lock (mutex);
    info = std::move (result);
    refreshInProgress = false;

    for (auto* listener : listeners)
        listener->triggerAsyncUpdate();
}

juce::String PluginVersionChecker::fetchLatestVersion (VersionInfo& result) const
{
    const auto [object, error] = fetchDocument (addresses.getVersionEndpoint());

    if (error.isEmpty())
        result.latestVersion = object["version"].toString();

    return error;
}

juce::String PluginVersionChecker::fetchChangelog (VersionInfo& result) const
{
    const auto [object, error] = fetchDocument (addresses.getChangelogEndpoint());
    // Unlike the version, both texts are overwritten on failure, so the user reads the error and
    // not an older changelog.
    result.lastUpdateSummary = error.isEmpty() ? object["lastUpdateSummary"].toString() : changelogFailureText;
    result.changelog = error.isEmpty() ? object["content"].toString() : changelogFailureText;
    return error;
}
