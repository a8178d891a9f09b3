/*
 * Overrides the JUCE drawing calls for controls, menus, tooltips, alerts and windows, so that
 * components get the common look without code of their own. The class adds no data members: the
 * methods work from their arguments and from the colours in force at the time of the call. Derived
 * classes can reuse the protected helpers for button text and label text, and override only what
 * differs.
 */
#pragma once

#include "ui/look/DrawingProperties.h"
#include "ui/look/styles/FontsLookAndFeel.h"

/** The drawing that all the product's look and feels share: flat, dark and rounded. Colours are looked up when
    drawing, the component's own first. */
class BaseLookAndFeel : public FontsLookAndFeel
{
public:
    using FontsLookAndFeel::FontsLookAndFeel;

    // Controls: BaseLookAndFeel.cpp
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    // The width and height are not used here or in the outline; both follow the editor's local
    // bounds, so that fill and outline match.
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    // The button state and rectangle are ignored, since the arrow is placed from the size of the
    // box.
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    // Must leave free the room at the right where drawComboBox puts its arrow; both measure it in
    // the same units of the box's height.
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    // Passes the label's own text colour to drawLabelInColour, which does the work.
    void drawLabel (juce::Graphics&, juce::Label&) override;
    void drawTableHeaderColumn (juce::Graphics&, juce::TableHeaderComponent&, const juce::String& columnName,
                                int columnId, int width, int height, bool isMouseOver, bool isMouseDown,
                                int columnFlags) override;
    void drawProgressBar (juce::Graphics&, juce::ProgressBar&, int width, int height, double progress,
                          const juce::String& textToShow) override;

    // Menus and tooltips: BaseLookAndFeelMenus.cpp
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    // A text colour that is given takes the place of the highlighted colour as well as the usual
    // one.
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    // This is the largest size; drawPopupMenuItem reduces it for items too low to hold it.
    juce::Font getPopupMenuFont() override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    // Alerts and windows: BaseLookAndFeelWindows.cpp
    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType, int numButtons,
                                          juce::Component* associatedComponent) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;
    void drawResizableWindowBorder (juce::Graphics&, int width, int height, const juce::BorderSize<int>&,
                                    juce::ResizableWindow&) override;
    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int width, int height, int titleSpaceX,
                                     int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;

protected:
    // For buttons without the special font flag: a button 20 pixels high gets text 12 high.
    static constexpr float plainButtonFontProportion = 0.6f;

    /** The given proportion of the button's height: capped, unless the button asks for a font proportion of its own. */
    static float getButtonFontHeight (const juce::TextButton&, int buttonHeight, float proportion);

    // Draws the whole label, with only the text colour left to the caller. Background and outline
    // still come from the label, and the given colour is faded when the label is disabled.
    void drawLabelInColour (juce::Graphics&, juce::Label&, juce::Colour textColour);

private:
    // Reads the scheme at each call, so a new scheme takes effect at the next repaint. Colours set
    // on a component are not considered.
    juce::Colour getSchemeColour (ColourScheme::UIColour colour)
    {
        return getCurrentColourScheme().getUIColour (colour);
    }
};
