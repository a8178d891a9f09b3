#pragma once

#include "support/MessageLoop.h"
#include "support/views/Alerts.h"
#include "support/views/Children.h"
#include "support/views/Input.h"
#include "support/views/Rendering.h"
#include "support/views/ViewWindow.h"
#include "ui/look/styles/KorvexLookAndFeel.h"
#include "ui/widgets/dialogs/FileDialog.h"

#include <gtest/gtest.h>

namespace support
{
/** The base of view tests: the product's look and feel is the default, as it is in the plug-in, and every file dialog
    is answered with fileToChoose. */
class ViewTest : public testing::Test
{
protected:
    ViewTest();
    ~ViewTest() override;

    /** Empty, it cancels the dialog. */
    juce::File fileToChoose;
    std::vector<FileDialog::Request> fileRequests;

private:
    juce::SharedResourcePointer<KorvexLookAndFeel> lookAndFeel;
};
} // namespace support
