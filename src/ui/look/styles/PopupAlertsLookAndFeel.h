#pragma once

#include "ui/look/styles/TraceLumenLookAndFeel.h"

/** The look and feel of every alert, popup and progress window. */
class PopupAlertsLookAndFeel : public TraceLumenLookAndFeelImpl
{
public:
    /** Never null. It lasts until JUCE shuts down. */
    static PopupAlertsLookAndFeel* getInstance() { return Halden::Singleton<PopupAlertsLookAndFeel>::getInstance(); }
};
