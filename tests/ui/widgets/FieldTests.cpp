/*
 * Exercises text fields with icons, search bars and combo boxes that their owner fills on demand.
 * One fixture field with a plain square as its icons serves the layout, clearing and focus tests;
 * the others show their own widget in the same window. Input goes through simulated clicks and
 * keys, because focus and the order of callbacks are part of what is checked.
 */
#include "ui/widgets/fields/ComboBoxWithButton.h"
#include "ui/widgets/fields/ComboBoxWithClickCallback.h"
#include "ui/widgets/fields/IconTextEditor.h"
#include "ui/widgets/fields/SearchBars.h"

#include "ui/widgets/Fixtures.h"

using namespace support;

namespace
{
struct Fields : WindowTest
{
    Fields()
    {
        // A solid square, so that a single pixel inside it gives the icon's current colour.
        juce::Path square;
        square.addRectangle (0.0f, 0.0f, 10.0f, 10.0f);
        icon.setPath (square);
        icon.setFill (juce::Colours::black);

        field.setIcon (&icon, juce::Colours::black);
        field.setClearButton (&icon, juce::Colours::black);
        field.setBounds (300, 300, 200, 20);
        window->show (field);
    }

    // Declared before the field, which is given its address, so that it is destroyed after it.
    juce::DrawablePath icon;
    IconTextEditor field;
};
} // namespace

TEST_F (Fields, LeaveRoomForTheirIcons)
{
    field.setBorder ({ 3, 2, 3, 0 });
    // Each icon takes a square as wide as the field is high: 2 + 20 on the left and 0 + 20 on the
    // right. The clear button is half that size and centred in its square, so its x is 180 + 5.
    EXPECT_EQ (field.getBorder(), juce::BorderSize (0, 22, 0, 20));
    EXPECT_EQ (field.getClearButton()->getBounds(), juce::Rectangle (185, 5, 10, 10));
    EXPECT_EQ (field.getFont().getHeight(), 10.0f);

    SearchBarV2 bar (&icon);
    bar.setSize (200, 30);
    EXPECT_EQ (bar.getBorder(), juce::BorderSize (0, 12, 0, 25));
    // Half of the height of 30, with y = 7 as the rounded-down half of the remaining 15.
    EXPECT_EQ (bar.getClearButton()->getBounds(), juce::Rectangle (180, 7, 15, 15));
    EXPECT_EQ (bar.getFont().getHeight(), 18.0f);
}

TEST_F (Fields, OfferToClearOnlyWhileThereIsSomethingToClear)
{
    auto& clearButton = *field.getClearButton();
    juce::String clearedText;
    // The callback still sees the old text, so the field must be emptied after it has run.
    field.onClear = [&] { clearedText = field.getText(); };
    EXPECT_FALSE (clearButton.isVisible());

    click (field);
    typeText (field, "hall");
    // A disabled field hides the button even though it has text to clear.
    field.setEnabled (false);
    EXPECT_FALSE (clearButton.isVisible());
    field.setEnabled (true);

    click (clearButton);
    EXPECT_EQ (clearedText, "hall");
    EXPECT_TRUE (field.isEmpty());
    EXPECT_FALSE (clearButton.isVisible());
    // Clearing keeps the focus in the field, so the user can type on.
    EXPECT_TRUE (field.hasKeyboardFocus (false));
}

TEST_F (Fields, RecolourTheIconAndDropThePlaceholderWithTheFocus)
{
    field.setColour (IconTextEditor::iconColourId, juce::Colours::blue);
    field.setColour (IconTextEditor::focusedIconColourId, juce::Colours::lime);
    field.setPlaceholderText ("Search");
    field.setPlaceholderColour (juce::Colours::red);

    // The second false proves that the colour and the placeholder come back after the focus has
    // gone.
    for (const bool focused : { false, true, false })
    {
        if (focused)
            click (field);
        else
            field.giveAwayKeyboardFocus();

        EXPECT_EQ (getPixel (field, 10, 10), focused ? 0xff00ff00 : 0xff0000ff);
        EXPECT_EQ (countPixels (render (field, 4.0f), juce::Colours::red) > 0, ! focused);
    }
}

TEST_F (Fields, TheDiscoverBarReportsTypingReturnAndClearing)
{
    DiscoverSearchBar bar (&icon);
    bar.setSize (200, 30);
    window->show (bar);
    click (bar);
    typeText (bar, "a");

    juce::StringArray searches;
    // Set only after "a" was typed, so that letter's own report is not recorded. Typing "b" and
    // pressing return each report "ab", the silent setText reports nothing, and clearing reports
    // an empty text, which leaves the trailing bar in the joined string.
    bar.onSearchTextChanged = [&] { searches.add (bar.getText()); };
    typeText (bar, "b");
    pressKey (bar, juce::KeyPress::returnKey);
    bar.setText ("silent", false);
    click (*bar.getClearButton());

    EXPECT_EQ (searches.joinIntoString ("|"), "ab|ab|");
    EXPECT_EQ (findChild<juce::ProgressBar> (bar), nullptr);
}

TEST_F (Fields, ComboBoxesLetTheirOwnerFillThemJustBeforeOpening)
{
    ComboBoxWithButton covered;
    int changes = 0;
    // The list is empty until the click, so the menu can offer Hall only if this runs before it
    // opens. Ids count from 1, which makes Hall 2; filling the list does not count as a change.
    covered.onClick = [&] { covered.getComboBox().addItemList ({ "Plate", "Hall" }, 1); };
    covered.onChange = [&] { ++changes; };
    covered.setBounds (10, 10, 150, 24);
    window->show (covered);

    click (covered);
    EXPECT_TRUE (chooseMenuItem ("Hall"));
    EXPECT_EQ (covered.getComboBox().getSelectedId(), 2);
    EXPECT_EQ (changes, 1);

    ComboBoxWithClickCallback plain;
    plain.onClick = [&] { plain.addItem ("Room", 1); };
    plain.setBounds (10, 100, 150, 24);
    window->show (plain);

    click (plain);
    EXPECT_EQ (getMenuItems(), juce::StringArray ("Room"));
}
