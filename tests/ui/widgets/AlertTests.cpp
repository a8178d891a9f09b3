/*
 * Checks how alerts, popups and file dialogs report an answer and what becomes of them afterwards.
 * Most tests open an alert on the fixture's window, answer it by key or button name, and compare
 * the numbers that record() has collected. Others destroy the window or the dialog early, to prove
 * that contents and callbacks are released and that no late answer arrives.
 */
#include "ui/widgets/dialogs/AlertManager.h"
#include "ui/widgets/dialogs/PopupMixins.h"

#include "ui/widgets/Fixtures.h"

using namespace support;

namespace
{
constexpr auto noIcon = juce::MessageBoxIconType::NoIcon;

struct Alerts : WindowTest
{
    // The callback holds a pointer to the fixture. Answers are appended, so several alerts in a
    // row leave their results in the order they were answered.
    AlertManager::Callback record()
    {
        return [this] (int result) { results.push_back (result); };
    }

    std::vector<int> results;
};

struct Popup : AdvancedPopupMixin<juce::Component>
{
    Popup()
    {
        setBounds (100, 100, 300, 200);
        closeButton.setBounds (270, 5, 23, 23);
        field.setBounds (20, 50, 200, 30);
        addAndMakeVisible (closeButton);
        addAndMakeVisible (field);
        // A request to close is merely counted and the popup stays open, so one popup can be asked
        // to close several times in a test.
        closeButton.onClick = [this] { ++closes; };
    }

    juce::TextEditor field;
    int closes = 0;
};
} // namespace

TEST_F (Alerts, AnswerReturnAndEscape)
{
    for (const int key : { juce::KeyPress::returnKey, juce::KeyPress::escapeKey })
    {
        AlertManager::showMessage (noIcon, "Title", "Text", "OK", window.get(), record());
        pressKey (*window, key);
        AlertManager::showOkCancel (noIcon, "Title", "Text", "Yes", "No", window.get(), record());
        pressKey (*window, key);
        AlertManager::showThreeButtons ("Title", "Text", "Save", "Discard", "Cancel", window.get(), record());
        pressKey (*window, key);
    }

    // The first three results belong to Return and the last three to Escape. Return gives 0 for
    // the single button and 1 for the other two alerts, while Escape gives 0 for all three.
    EXPECT_EQ (results, (std::vector { 0, 1, 1, 0, 0, 0 }));
    // Hidden components are searched as well, so an alert that was made invisible but not deleted
    // would be found.
    EXPECT_EQ (findChild<juce::AlertWindow> (*window, Search::includeHidden), nullptr);
}

TEST_F (Alerts, OpenInTheMiddleOfTheEditorAndBlockIt)
{
    juce::TextButton behind;
    behind.setBounds (0, 0, 50, 50);
    // Fails the test if the click below gets through to this button while the alert is open.
    behind.onClick = [] { ADD_FAILURE(); };
    window->show (behind);

    auto* alert = AlertManager::showThreeButtons ("Unsaved", "Save first?", "Save", "Discard", "Cancel",
                                                  AlertManager::findEditor (&behind), record());
    EXPECT_EQ (alert->getParentComponent(), window.get());
    EXPECT_EQ (alert->getBounds().getCentre(), juce::Point (400, 300));
    renderToPng (*window, "alert");

    click (behind);
    EXPECT_EQ (answerAlert ("Discard"), "Unsaved: Save first?");
    // "Discard", the second of the three buttons, reports 2. The blocked click has added no result
    // of its own.
    EXPECT_EQ (results, std::vector { 2 });
}

TEST_F (Alerts, KeepTheirContentUntilTheCallbackHasRun)
{
    auto content = std::make_unique<juce::TextEditor>();
    content->setSize (200, 24);
    // A SafePointer turns null when its component is deleted. It is taken before the content moves
    // into the alert and shows later how long the content lived.
    const juce::Component::SafePointer<juce::TextEditor> field (content.get());
    juce::String typed;

    // Reads the field from inside the callback, which works only while the content still exists.
    // "Bank" and the result 1 for "Create" make "Bank1".
    AlertManager::showQuestionWithComponent ("Name", "", "Cancel", "Create", std::move (content), window.get(),
                                             [&] (int result) { typed = field->getText() + juce::String (result); });
    click (*field);
    typeText (*window, "Bank");
    answerAlert ("Create");

    EXPECT_EQ (typed, "Bank1");
    EXPECT_EQ (field, nullptr);
}

TEST_F (Alerts, GoWithTheEditorWithoutCallingBack)
{
    // Serves as a counter for copies of the callback. The lambda holds a second reference, so a
    // use count back at 1 means that the callback itself was destroyed, not just left uncalled.
    const auto captured = std::make_shared<int>();
    auto content = std::make_unique<juce::Component>();
    const juce::Component::SafePointer<juce::Component> watchedContent (content.get());
    const juce::Component::SafePointer<juce::Component> alert (AlertManager::showQuestionWithComponent (
        "Title", "Text", "No", "Yes", std::move (content), window.get(), [captured] (int) { ADD_FAILURE(); }));

    window.reset();

    EXPECT_EQ (alert, nullptr);
    EXPECT_EQ (watchedContent, nullptr);
    EXPECT_EQ (captured.use_count(), 1);
}

TEST_F (Alerts, SurviveACallbackThatClosesTheEditorAndAMissingEditor)
{
    // The callback destroys the window that holds the alert while the answer is still being
    // handled, so nothing may touch either of them once it returns.
    AlertManager::showMessage (noIcon, "Title", "Text", "OK", window.get(), [this] (int) { window.reset(); });
    answerAlert ("OK");
    EXPECT_EQ (window, nullptr);

    juce::Component orphan;
    EXPECT_EQ (AlertManager::showMessage (noIcon, "Title", "Text", "OK", AlertManager::findEditor (&orphan), record()),
               nullptr);
    // Gives a callback that was posted by mistake the chance to run before the results are
    // checked.
    pumpPendingMessages();
    EXPECT_TRUE (results.empty());
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
}

TEST_F (Alerts, APopupClosesOnAClickOutsideOrEscapeButNotOnAClickInside)
{
    Popup popup;
    window->show (popup);
    popup.addDropShadow();

    click (popup.field);
    popup.enterModalState (true);
    click (popup.field);
    pressKey (*window, juce::KeyPress::tabKey);
    EXPECT_EQ (popup.closes, 0);

    // The popup covers 100 to 400 across and 100 to 300 down, so this point lies outside it.
    click (*window, juce::Point (700, 500));
    EXPECT_EQ (popup.closes, 1);

    pressKey (*window, juce::KeyPress::escapeKey);
    EXPECT_EQ (popup.closes, 2);
}

TEST_F (Alerts, AFileDialogReportsOnlyAChoiceAndOnlyWhileItExists)
{
    std::vector<juce::File> chosen;
    const auto ask = [&] (FileDialog& dialog) {
        dialog.chooseFileToOpen ({ "Choose", {}, "*.wav" }, [&] (const juce::File& file) { chosen.push_back (file); });
    };

    FileDialog dialog;
    // Of three requests one may report. The first is made before this test sets a file to choose,
    // and the third loses its dialog at the end of its statement, before the messages are pumped.
    // That leaves the second, with "take.wav".
    ask (dialog);
    fileToChoose = juce::File::getCurrentWorkingDirectory().getChildFile ("take.wav");
    ask (dialog);
    ask (*std::make_unique<FileDialog>());
    pumpPendingMessages();

    EXPECT_TRUE (chosen == std::vector { fileToChoose });
}
