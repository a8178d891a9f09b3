#pragma once

#include "halden/juce_ext/application/BackgroundJobOwner.h"
#include "ui/widgets/dialogs/ProgressWindow.h"

#include <functional>
#include <optional>
#include <type_traits>

/** Runs a function on a thread of its own, behind a modal spinner over a view, and deletes itself afterwards.

    The job belongs to the plug-in instance: closing the view or the editor only removes the window, and destroying the
    instance asks the thread to exit and waits for it. So the function works on copies and on what the processor owns,
    and never touches a component or waits for the message thread. Its captures are released on the message thread.
*/
class MyThreadWithProgressWindowSelfDestruct final : public juce::Thread,
                                                     private juce::Timer,
                                                     private juce::AsyncUpdater
{
public:
    using Owner = Halden::juce_ext::BackgroundJobOwner;

    /** onFinished runs on the message thread after the window has gone, and only if the view still exists.
        The owner is found through the editor around the view; name it for a view that is not in the editor yet. */
    static void launch (const juce::String& title, std::function<void()> job, juce::Component* view,
                        std::function<void()> onFinished = {}, Owner* owner = nullptr);

    /** The same for a job that returns something, which onResult then gets. */
    template <typename Job, typename OnResult>
    static void launchForResult (const juce::String& title, Job job, juce::Component* view, OnResult onResult,
                                 Owner* owner = nullptr)
    {
        const auto result = std::make_shared<std::optional<std::invoke_result_t<Job&>>>();
        auto produce = [result, job = std::move (job)]() mutable { result->emplace (job()); };
        auto deliver = [result, onResult = std::move (onResult)]() mutable { onResult (std::move (**result)); };

        launch (title, std::move (produce), view, std::move (deliver), owner);
    }

    ~MyThreadWithProgressWindowSelfDestruct() override;

private:
    MyThreadWithProgressWindowSelfDestruct (const juce::String& title, std::function<void()> job, juce::Component* view,
                                            std::function<void()> onFinished, Owner& owner);

    void run() override;
    void handleAsyncUpdate() override;
    void timerCallback() override;

    Owner& owner;
    juce::Component::SafePointer<juce::Component> view;
    std::function<void()> job, onFinished;
    std::optional<ProgressWindow> window;
};
