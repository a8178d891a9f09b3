#pragma once

#include "ui/widgets/dialogs/ProgressWindow.h"

#include <atomic>

/** A job on its own thread behind a modal progress bar. A subclass supplies run, which works on copies and returns
    soon after threadShouldExit. The view that starts the job owns it; the window stays until the job is destroyed.

    A subclass's destructor calls cancelAndWait, so that the thread has ended before the members that it uses go.
*/
class MyThreadWithProgressWindow : public juce::Thread, private juce::Timer
{
public:
    MyThreadWithProgressWindow (const juce::String& windowTitle, juce::Component* parent);
    ~MyThreadWithProgressWindow() override;

    /** Starts the job, shows the window and returns. Message thread only. */
    void launchThread();

    /** Asks the job to exit and waits for it. onJobFinished is not called afterwards. */
    void cancelAndWait();

protected:
    /** Runs on the message thread once the thread has ended. It may delete this object. */
    virtual void onJobFinished() {}

    /** The job sets this to a fraction from 0 to 1. Any other value means that the progress is unknown. */
    std::atomic<double> progress { -1.0 };

private:
    void timerCallback() override;

    ProgressWindow window;
};
