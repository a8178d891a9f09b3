/*
 * Compares the layout of the account dialogs, child by child, with tables of expected bounds at
 * two sizes, and saves a picture of each size. A child is looked up by its text, by the key
 * "terms" or by the placeholder of a text field. The helpers resize the panel themselves and leave
 * it at 350 x 340, so a test that needs another size must set it again afterwards.
 */
#include "ui/exchange/ExchangeWindowFixture.h"
#include "ui/exchange/account/RegisterWindow.h"
#include "ui/exchange/monetization/MonetizationPopups.h"
#include "ui/markup/MarkupDisplay.h"

namespace
{
using Area = juce::Rectangle<int>;

/** Where a child known by its text must sit at the panel's standard size and at a second size. */
struct Placement
{
    const char* text;
    // Bounds are relative to the child's direct parent, as getBounds() gives them.
    Area standard, other;
};

// The helpers are static and work on a bare panel, so a dialog can be measured without being
// opened in an alert.
struct AccountPanels : exchange_test::ExchangeWindowFixture
{
    static juce::Component& find (juce::Component& panel, const juce::String& text)
    {
        // Hidden children count as well, since they have bounds whether or not they are showing.
        if (auto* child = support::findByText (panel, text, support::Search::includeHidden))
            return *child;

        // A key of the placement table for the markup display, which is found by its type.
        if (text == "terms")
            return support::getChild<MarkupDisplay> (panel);

        // An empty field shows its placeholder, and that is the only wording by which the table
        // can name it.
        for (auto* field : support::findChildren<juce::TextEditor> (panel))
            if (field->getTextToShowWhenEmpty() == text)
                return *field;

        // Ends the test with the text that is missing, where returning a reference would need a
        // child that does not exist.
        throw std::runtime_error ("Nothing shows \"" + text.toStdString() + "\"");
    }

    static void expectLayout (juce::Component& panel, juce::Point<int> otherSize,
                              std::initializer_list<Placement> placements)
    {
        for (const bool isStandard : { true, false })
        {
            // Both sides change together, so one table row covers a child at both sizes.
            panel.setSize (isStandard ? 350 : otherSize.x, isStandard ? 340 : otherSize.y);

            // The checks go on after a failure and print the text, so one run lists all the
            // misplaced children.
            for (const auto& [text, standard, other] : placements)
                EXPECT_EQ (find (panel, text).getBounds(), isStandard ? standard : other) << text;
        }

        panel.setSize (350, 340);
    }

    /** Laid out at the standard size and at the other one: the panels keep their size at every scale of the
        editor, and follow only the size that their alert gives them. */
    static void takePictures (juce::Component& panel, const juce::String& name, juce::Point<int> otherSize)
    {
        for (const auto size : { juce::Point (350, 340), otherSize })
        {
            panel.setSize (size.x, size.y);
            // The size goes into the file name, as in "register-window-700x680", so the second
            // picture does not replace the first.
            support::renderToPng (panel, name + "-" + juce::String (size.x) + "x" + juce::String (size.y));
        }

        panel.setSize (350, 340);
    }
};
} // namespace

TEST_F (AccountPanels, TheUserNameDialogFollowsItsHeight)
{
    // At 700 x 680 the unit e is 2.00596; positions that the layout fixes stay.
    RegisterWindow dialog;
    // Both sides double here. Widths go from 309 to 618 and most heights from 13 to 26 or from 40
    // to 80, but the second text keeps its height of 40 and the title its place at x 20.
    expectLayout (dialog, { 700, 680 },
                  { { "Join the community", { 20, 5, 309, 13 }, { 20, 5, 618, 26 } },
                    { "Create a username for your profile", { 20, 28, 309, 40 }, { 40, 41, 618, 40 } },
                    { "Use between 6-30 characters.", { 20, 101, 309, 13 }, { 40, 104, 618, 26 } },
                    { "Create username", { 20, 116, 309, 40 }, { 40, 132, 618, 80 } },
                    { "This appears in your Discover profile.", { 20, 158, 309, 13 }, { 40, 215, 618, 26 } },
                    { "Save username", { 79, 215, 191, 40 }, { 158, 215, 383, 80 } },
                    { "Cancel", { 79, 263, 191, 40 }, { 158, 263, 383, 80 } } });

    // Set again because expectLayout() went back to the standard size.
    dialog.setSize (700, 680);
    // The font follows the height of the dialog: 17 * 680 * 0.9587379 / 325 is about 34.1.
    EXPECT_FLOAT_EQ (dialog.nameField.getFont().getHeight(), 17.0f * 680 * 0.9587379f / 325);
    dialog.setSize (350, 340);
    takePictures (dialog, "register-window", { 700, 680 });
}

TEST_F (AccountPanels, TheMonetisationPopupsFollowTheirWidth)
{
    MonetizationSignupPopup offer (processor->lumenManager);
    // Only the width changes, so every y and height stays. The buttons and the link move right by
    // 75, half of the 150 that the panel gains, and keep their widths, while the title widens from
    // 309 to 442.
    expectLayout (offer, { 500, 340 },
                  { { "Monetize your account?", { 20, 40, 309, 30 }, { 29, 40, 442, 30 } },
                    { "No thanks", { 85, 210, 85, 30 }, { 160, 210, 85, 30 } },
                    { "Start earning", { 180, 210, 85, 30 }, { 255, 210, 85, 30 } },
                    { "Click here to learn more", { 75, 255, 200, 20 }, { 150, 255, 200, 20 } } });
    takePictures (offer, "monetization-offer", { 500, 340 });

    MonetizationTermsPopup terms ("# Terms\n\nEvery sound stays yours.");
    // The exit button sticks to the right edge: 333 + 17 is 350, and 483 + 17 is 500. The two
    // lower buttons stay centred and the text area takes the extra width.
    expectLayout (terms, { 500, 340 },
                  { { "Terms of Service Agreement", { 15, 0, 309, 30 }, { 24, 0, 442, 30 } },
                    { "terms", { 20, 35, 309, 210 }, { 29, 35, 442, 210 } },
                    { "Scroll to Bottom", { 119, 260, 110, 30 }, { 195, 260, 110, 30 } },
                    { "Accept & Continue", { 119, 295, 110, 30 }, { 195, 295, 110, 30 } },
                    { "Exit Settings", { 333, 0, 17, 17 }, { 483, 0, 17, 17 } } });
    takePictures (terms, "monetization-terms", { 500, 340 });
}
