/*
 * Keeps a list of open web streams so that another thread can end them: a registration adds its
 * stream and takes it off again, and cancel() goes through the list under the same mutex.
 */
#include "halden/juce_ext/net/RequestCanceller.h"

namespace Halden::juce_ext
{
void RequestCanceller::cancel()
{
    const std::scoped_lock lock (mutex);
    cancelled = true;

    for (auto* stream : streams)
        stream->cancel();
}

RequestCanceller::Registration::Registration (RequestCanceller& canceller, juce::WebInputStream& openStream)
    : owner (canceller),
      stream (openStream)
{
    const std::scoped_lock lock (owner.mutex);
    owner.streams.push_back (&stream);
}

RequestCanceller::Registration::~Registration()
{
    // Waits for a cancel() under way, so that it never reaches a stream whose registration is
    // gone.
    const std::scoped_lock lock (owner.mutex);
    std::erase (owner.streams, &stream);
}

bool currentWorkerShouldExit()
{
    // A pool job has a stop flag of its own, apart from its thread's, so both are asked.
    const auto* job = juce::ThreadPoolJob::getCurrentThreadPoolJob();
    return juce::Thread::currentThreadShouldExit() || (job != nullptr && job->shouldExit());
}

OnWorkerExit::OnWorkerExit (std::function<void()> onExit) : function (std::move (onExit))
{
    if (thread != nullptr)
        thread->addListener (this);

    if (job != nullptr)
        job->addListener (this);
}

OnWorkerExit::~OnWorkerExit()
{
    if (thread != nullptr)
        thread->removeListener (this);

    if (job != nullptr)
        job->removeListener (this);
}
} // namespace Halden::juce_ext
