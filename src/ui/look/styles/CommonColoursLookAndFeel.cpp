#include "ui/look/styles/CommonColoursLookAndFeel.h"

namespace
{
constexpr juce::uint32 windowBackground = 0xff3c3c3c;
constexpr juce::uint32 widgetBackground = 0xff09090b;
constexpr juce::uint32 menuBackground = 0xff111111;
constexpr juce::uint32 outline = 0xff52525b;
constexpr juce::uint32 defaultText = 0xffffffff;
constexpr juce::uint32 defaultFill = 0xff42a2c8;
constexpr juce::uint32 highlightedText = 0xffffffff;
constexpr juce::uint32 highlightedFill = 0xfffd9536;
constexpr juce::uint32 menuText = 0xffffffff;

constexpr juce::uint32 focusedOutline = 0xff717178;
constexpr juce::uint32 smokedBlack = 0xe0000000;
constexpr juce::uint32 transparent = 0x00000000;
} // namespace

CommonColoursLookAndFeel::CommonColoursLookAndFeel()
    : LookAndFeel_V4 (ColourScheme (windowBackground, widgetBackground, menuBackground, outline, defaultText,
                                    defaultFill, highlightedText, highlightedFill, menuText))
{
    setColours ({
        { juce::ResizableWindow::backgroundColourId, 0xff1f1f1f },
        { juce::ScrollBar::thumbColourId, 0xff262824 },
        { juce::PopupMenu::backgroundColourId, smokedBlack },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xe0333333 },
        { juce::ProgressBar::backgroundColourId, windowBackground },
        { juce::AlertWindow::backgroundColourId, 0xff111111 },
        { juce::AlertWindow::outlineColourId, 0xff292929 },
        { juce::Label::backgroundColourId, transparent },
        { juce::TooltipWindow::backgroundColourId, 0xff000000 },
        { juce::TooltipWindow::outlineColourId, transparent },
        { juce::ComboBox::outlineColourId, outline },
        { juce::ComboBox::focusedOutlineColourId, focusedOutline },
        { juce::ComboBox::buttonColourId, widgetBackground },
        { juce::TextEditor::highlightColourId, windowBackground },
        { juce::TextEditor::outlineColourId, outline },
        { juce::TextEditor::focusedOutlineColourId, focusedOutline },
        { juce::Slider::backgroundColourId, windowBackground },
        { juce::Slider::trackColourId, windowBackground },
        { juce::Slider::thumbColourId, highlightedFill },
        { juce::Slider::textBoxOutlineColourId, transparent },
        { juce::Slider::textBoxBackgroundColourId, smokedBlack },
        { juce::Slider::textBoxHighlightColourId, smokedBlack },
    });
}

void CommonColoursLookAndFeel::setColours (std::initializer_list<ColourEntry> entries)
{
    for (const auto& entry : entries)
        setColour (entry.id, juce::Colour (entry.argb));
}
