/*
 * Sets up the state shared by view tests, which is global to the process, and undoes it after each
 * test.
 */
#include "support/views/ViewTest.h"

#include "support/views/Display.h"

namespace support
{
ViewTest::ViewTest()
{
    prepareDisplay();
    juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel);
    juce::Typeface::clearTypefaceCache();

    FileDialog::setChooser (
        [this] (const FileDialog::Request& request)
        {
            fileRequests.push_back (request);
            return fileToChoose;
        });
}

ViewTest::~ViewTest()
{
    // The chooser holds a pointer to this test, so it must not outlive it.
    FileDialog::setChooser ({});
    juce::PopupMenu::dismissAllActiveMenus();
    pumpPendingMessages();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
} // namespace support
