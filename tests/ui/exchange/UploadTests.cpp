/*
 * Uploads traces and folders, answers the dialogs on the way, and checks which requests leave and
 * how each attempt ends. Uploads finish later than the call that starts them, so the outcome is
 * read from an alert, which must be answered before the next step. The owner of a trace and the
 * consent to merging are checked before a request is sent, whereas a name already in use comes to
 * light through one.
 */
#include "ui/exchange/CommunityFixture.h"
#include "ui/exchange/uploads/Uploads.h"
#include "ui/exchange/uploads/UserSearchPopup.h"

using namespace exchange_test;
using namespace support;

namespace
{
constexpr auto folderPath = "/v1/presets/folders_one_shot";

struct Uploads : CommunityFixture
{
    Uploads() { signIn (tom); }

    void upload (UploadedProgram program, const UploadOptions& options = {}) const
    {
        uploadProgramToLumen (manager(), program, *editor, options);
    }

    // The referenced trace is saved first, then a chain whose compressor entry names it. Such a
    // chain brings up the question about merging.
    UploadedProgram saveChainWithReference (const std::string& name) const
    {
        saveTrace ("Leveller", ProgramType::compressorTrace);

        auto chain = getPrototypeProgram();
        chain.setMetadataValue (ProgramKeys::compressorModel, "Ref|Rack|Leveller");
        return saveTrace (name, ProgramType::userTrace, chain);
    }
};
} // namespace

TEST_F (Uploads, AnItemOfTheSameNameIsOverwrittenOnlyOnRequest)
{
    MessageLog log (manager());

    upload (saveTrace ("Lead Vox"));
    EXPECT_EQ (answerAlert ("OK"), "Success: Trace uploaded successfully.");
    EXPECT_TRUE (log.receive (LumenMessages::listNeedsUpdate));

    upload (saveTrace ("Lead Vox"));
    EXPECT_TRUE (answerAlert ("Cancel").contains ("already exists for your user"));
    // The log was emptied by the first upload's message, so this shows that the cancelled one
    // announced no change.
    EXPECT_TRUE (log.messages.isEmpty());

    upload (saveTrace ("Lead Vox"));
    answerAlert ("Overwrite");
    EXPECT_EQ (answerAlert ("OK"), "Success: Trace overwritten successfully.");

    const auto requests = server.getRequests ("/v1/presets");
    // The first upload makes one request, the cancelled one another, and the last one two, the
    // attempt and then the PUT: 1 + 1 + 2 = 4.
    ASSERT_EQ (requests.size(), 4u);
    EXPECT_EQ (requests.back().verb, "PUT");
    EXPECT_NE (requests.back().body.find ("filename=\"Lead Vox.ph\""), std::string::npos);
}

TEST_F (Uploads, NothingIsSentAfterARefusalOrANo)
{
    const auto strangers = saveTrace ("Borrowed");
    strangers->setUserId ("stranger");
    const auto refusal = "Error: Cannot upload Trace - it was originally made by another user.";

    upload (strangers);
    EXPECT_EQ (answerAlert ("OK"), refusal);

    // A single trace of another user refuses the whole folder.
    uploadFolderToLumen (manager(), "Rack", { saveTrace ("Own"), strangers }, *editor, {});
    EXPECT_EQ (answerAlert ("OK"), refusal);

    upload (saveChainWithReference ("Chain"));
    EXPECT_TRUE (answerAlert ("No").contains ("will be merged"));

    uploadFolderToLumen (manager(), "Rack", { saveChainWithReference ("A"), saveChainWithReference ("B") }, *editor,
                         {});
    // Each chain asks its own question, and one No stops the folder even after a Yes.
    answerAlert ("Yes");
    answerAlert ("No");

    EXPECT_EQ (findAlert(), nullptr);
    EXPECT_TRUE (server.getRequests ("/v1/presets").empty());

    server.route ("POST", "/v1/presets", makeRefusal());
    // With the owner's id in the options the trace passes the ownership check, so this error is
    // the server's.
    upload (strangers, { true, "stranger" });
    EXPECT_EQ (answerAlert ("OK"), "Error: Not today");
    EXPECT_EQ (strangers->getUserId(), "stranger");
}

TEST_F (Uploads, TheFolderDialogComesBackWithWhatWasTyped)
{
    uploadFolderToLumen (manager(), "", { saveTrace ("One") }, *editor, {});
    typeInto (get<juce::TextEditor> (alertWith ("Upload"), "Description"), "Two lines");
    choose ("Upload");
    EXPECT_EQ (answerAlert ("OK"), "Error: Please enter folder name");

    // Only the folder name is typed now; finding "Two lines" in the request shows that the
    // description was carried over.
    typeText (alertWith ("Upload"), "Spring");
    takePicture ("upload-folder");
    pressKey (*editor, juce::KeyPress::returnKey);
    EXPECT_EQ (answerAlert ("OK"), "Success: Folder uploaded successfully.");

    const auto body = server.getRequests (folderPath).at (0).body;

    for (const auto* text : { "Spring", "Notes", "Two lines", "One.ph" })
        EXPECT_NE (body.find (text), std::string::npos) << text;
}

TEST_F (Uploads, TheEditorMayCloseWhileOneRuns)
{
    server.route ("POST", "/v1/presets", Reply::stalled());
    upload (saveTrace ("Slow"));
    ASSERT_TRUE (pumpUntil ([&] { return ! server.getRequests ("/v1/presets").empty(); }));
    editor.reset();

    openEditor();
    uploadFolderToLumen (manager(), "Rack", {}, *editor, {});
    choose ("Upload");
    // The alert stays unanswered on purpose, so that the editor closes underneath it.
    ASSERT_NE (waitForAlert ("Error"), nullptr);
    editor.reset();

    pumpPendingMessages();
    EXPECT_EQ (findAlert(), nullptr);
}

TEST_F (Uploads, TheUserSearchNeedsThreeCharactersAndOffersTheChosenId)
{
    editor->setSize (800, 476); // as at half size, where the form alone is nearly as high

    UserSearchPopup form (manager());
    auto dialog = AlertManager::createAlertWindow (juce::MessageBoxIconType::NoIcon, "Options", {}, editor.get());
    // The form is a local of this test, so the dialog must be closed, by the last line, before the
    // form is destroyed.
    dialog->addCustomComponent (&form);
    dialog->addButton ("Upload", 1);
    AlertManager::showAlert (std::move (dialog));
    EXPECT_LE (form.getBottom(), get (alertWith ("Upload"), "Upload").getY());

    typeInto (get (form, "Search for user"), "ma");
    EXPECT_FALSE (get (form, "Search user").isEnabled());
    // The letter joins the two already typed, and with three the Return key starts the search.
    typeText (form, "r");
    pressKey (form, juce::KeyPress::returnKey);
    ASSERT_TRUE (pumpUntil ([&] { return form.getNumRows() == 1; }));

    click (getChild<juce::ListBox> (form), juce::Point (30, 10));
    clickButton (form, "Hide trace");
    takePicture ("user-search");
    EXPECT_TRUE (form.getSelectedUserId().has_value() && form.isHideTraceSelected());

    clickButton (form, "Reset User");
    EXPECT_EQ (form.getSelectedUserId(), std::nullopt);
    answerAlert ("Upload");
}
