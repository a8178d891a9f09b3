#include "ui/widgets/dialogs/MyThreadWithProgressWindow.h"

namespace
{
constexpr int pollIntervalMs = 100;
}

MyThreadWithProgressWindow::MyThreadWithProgressWindow (const juce::String& windowTitle, juce::Component* parent)
    : Thread ("MyThreadWithProgressWindow"),
      window (windowTitle, parent, ProgressWindow::Style::bar)
{
}

MyThreadWithProgressWindow::~MyThreadWithProgressWindow()
{
    cancelAndWait();
}

void MyThreadWithProgressWindow::launchThread()
{
    JUCE_ASSERT_MESSAGE_THREAD

    startThread();
    startTimer (pollIntervalMs);
    window.show();
}

void MyThreadWithProgressWindow::cancelAndWait()
{
    stopTimer();
    signalThreadShouldExit();
    notify();
    waitForThreadToExit (-1);
}

void MyThreadWithProgressWindow::timerCallback()
{
    window.setProgress (progress);

    if (isThreadRunning())
        return;

    stopTimer();
    onJobFinished();
}
