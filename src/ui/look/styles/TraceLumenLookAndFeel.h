#pragma once

#include "ui/look/ExchangeColours.h"
#include "ui/look/Singleton.h"
#include "ui/look/styles/DialogComponentsLookAndFeel.h"

/** The common base of the exchange's and the alerts' look and feels. */
class TraceLumenLookAndFeelImpl : public DialogComponentsLookAndFeelImpl
{
};

/** The exchange window's look and feel. Halden::Singleton<TraceLumenLookAndFeel> has the instance. */
class TraceLumenLookAndFeel : public TraceLumenLookAndFeelImpl
{
};

/** Rounded dark search fields. */
class TraceLumenTextEditorLookAndFeel : public TraceLumenLookAndFeel
{
public:
    TraceLumenTextEditorLookAndFeel();

    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
};

/** The rounded Filter and Sort menus. A box picks its arrows with DrawingProperty::drawChoiceArrows or
    DrawingProperty::drawSortArrows. */
class TraceLumenSortLookAndFeel : public TraceLumenLookAndFeelImpl
{
public:
    TraceLumenSortLookAndFeel();

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    juce::Font getPopupMenuFont() override;
};

// Each of these lasts while anyone holds it.
juce::SharedResourcePointer<TraceLumenTextEditorLookAndFeel> getSharedTraceLumenTextEditorLookAndFeel();
juce::SharedResourcePointer<TraceLumenSortLookAndFeel> getSharedTraceLumenSortLookAndFeel();
