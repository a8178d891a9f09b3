#include "ui/widgets/dialogs/MyThreadWithProgressWindowSelfDestruct.h"

#include "ui/look/Singleton.h"
#include "ui/widgets/view/EditorRoot.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>

namespace
{
using Owner = MyThreadWithProgressWindowSelfDestruct::Owner;

constexpr int pollIntervalMs = 100;

/** The plug-in instance that the view belongs to; failing that, an owner that lasts until JUCE shuts down. */
Owner& findOwner (juce::Component* view)
{
    if (auto* editor = findHost<juce::AudioProcessorEditor> (view))
        if (auto* owner = dynamic_cast<Owner*> (editor->getAudioProcessor()))
            return *owner;

    return *Halden::Singleton<Owner>::getInstance();
}
} // namespace

void MyThreadWithProgressWindowSelfDestruct::launch (const juce::String& title, std::function<void()> job,
                                                     juce::Component* view, std::function<void()> onFinished,
                                                     Owner* namedOwner)
{
    JUCE_ASSERT_MESSAGE_THREAD

    auto& owner = namedOwner != nullptr ? *namedOwner : findOwner (view);
    std::unique_ptr<MyThreadWithProgressWindowSelfDestruct> thread (
        new MyThreadWithProgressWindowSelfDestruct (title, std::move (job), view, std::move (onFinished), owner));

    thread->startThread();
    thread->startTimer (pollIntervalMs);
    thread->window->show();
    owner.adoptBackgroundJob (std::move (thread));
}

MyThreadWithProgressWindowSelfDestruct::MyThreadWithProgressWindowSelfDestruct (const juce::String& title,
                                                                                std::function<void()> jobToRun,
                                                                                juce::Component* startingView,
                                                                                std::function<void()> completion,
                                                                                Owner& jobOwner)
    : Thread ("MyThreadWithProgressWindowSelfDestruct"),
      owner (jobOwner),
      view (startingView),
      job (std::move (jobToRun)),
      onFinished (std::move (completion)),
      window (std::in_place, title, startingView, ProgressWindow::Style::spinner)
{
}

MyThreadWithProgressWindowSelfDestruct::~MyThreadWithProgressWindowSelfDestruct()
{
    signalThreadShouldExit();
    waitForThreadToExit (-1);
    cancelPendingUpdate();
    stopTimer();
}

void MyThreadWithProgressWindowSelfDestruct::run()
{
    if (job)
        job();

    triggerAsyncUpdate();
}

void MyThreadWithProgressWindowSelfDestruct::handleAsyncUpdate()
{
    window.reset();

    // Called from a local, as it may destroy the owner and this object with it.
    if (const auto completion = std::exchange (onFinished, {}); completion && view != nullptr)
        completion();
}

void MyThreadWithProgressWindowSelfDestruct::timerCallback()
{
    if (! isThreadRunning() && ! isUpdatePending())
        owner.deleteBackgroundJob (*this);
}
