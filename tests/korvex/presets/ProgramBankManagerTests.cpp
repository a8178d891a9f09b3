/*
 * Drives the preset managers in a scratch home folder and checks that their lists in memory and
 * the files on disk agree. The fixture keeps one store for the whole test; a second store, made
 * when needed, reads the same folders afresh, so comparing the two shows a change that reached
 * only one side. Some tests also alter files behind the store's back or make writes fail.
 * Operations report through a string, where an empty one means success and anything else is the
 * text for the user.
 */
#include "korvex/presets/PresetFixtures.h"
#include "korvex/presets/banks/ProgramBankManagerStore.h"
#include "korvex/presets/banks/ProgramFileKey.h"
#include "korvex/product/ProductFolders.h"
#include "platform/System.h"
#include "support/FileSizeLimit.h"
#include "support/MessageLoop.h"
#include "support/RefusedFolder.h"
#include "support/ScratchHome.h"
#include "support/Wine.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <bcrypt.h>
#endif

using namespace Halden;
using Halden::juce_ext::toPath;
namespace fs = std::filesystem;

namespace
{
/** Every bank, and every program's document by its path. */
std::map<std::string, std::string> describe (const ProgramBankManager& manager)
{
    std::map<std::string, std::string> tree;

    for (const auto& [bank, programs] : manager.getBanks())
    {
        // The bank gets a key of its own, so that an empty bank counts in comparisons too. Bank A
        // with the program One gives two keys, "A" and "A/One".
        tree[bank] = {};

        for (const auto& [name, program] : programs)
            tree[bank + "/" + name] = program.toJsonText();
    }

    return tree;
}

#ifdef _WIN32
/** The text that the system's own AES makes of a file's payload: its first block is the initialisation vector. */
std::string decipherWithTheSystem (const std::string& key, const std::string& payload)
{
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_KEY_HANDLE cipher = nullptr;
    auto bytes = [] (const std::string& text) { return (PUCHAR) text.data(); };
    // The initialisation vector is a copy because BCryptDecrypt changes that buffer as it works. A
    // payload shorter than 16 bytes makes substr throw. The text buffer has the payload's size,
    // which is more than enough, since decryption only takes padding away.
    std::string iv = payload.substr (0, 16), ciphertext = payload.substr (16), text (payload.size(), '\0');
    ULONG size = 0;

    // The calls depend on each other in this order, and the && chain stops at the first status
    // other than 0. The handles that were not reached then stay null, which is how the cleanup
    // below knows what to release.
    const auto isDeciphered =
        BCryptOpenAlgorithmProvider (&algorithm, BCRYPT_AES_ALGORITHM, nullptr, 0) == 0
        && BCryptSetProperty (algorithm, BCRYPT_CHAINING_MODE, (PUCHAR) BCRYPT_CHAIN_MODE_CBC,
                              sizeof (BCRYPT_CHAIN_MODE_CBC), 0)
               == 0
        && BCryptGenerateSymmetricKey (algorithm, &cipher, nullptr, 0, bytes (key), (ULONG) key.size(), 0) == 0
        && BCryptDecrypt (cipher, bytes (ciphertext), (ULONG) ciphertext.size(), nullptr, bytes (iv), (ULONG) iv.size(),
                          bytes (text), (ULONG) text.size(), &size, BCRYPT_BLOCK_PADDING)
               == 0;

    if (cipher != nullptr)
        BCryptDestroyKey (cipher);

    if (algorithm != nullptr)
        BCryptCloseAlgorithmProvider (algorithm, 0);

    // The buffer was made larger than the text, so it is cut to the number of bytes that remained
    // once the padding was removed.
    return isDeciphered ? text.substr (0, size) : "";
}
#endif

class Banks : public testing::Test
{
protected:
    static std::map<std::string, std::string> describeFromDisk()
    {
        // The temporary store lives until the end of this full expression, so the reference to its
        // manager stays valid while describe copies everything out.
        return describe (ProgramBankManagerStore().getUserPresetsManager());
    }

    void save (const std::string& bank, const std::string& name, float inputLevel = 0.25f)
    {
        // The assertion leaves only this helper. A test that calls it goes on after a failed save,
        // although it is reported as failed.
        ASSERT_EQ (presets.saveProgram (makeProgram (inputLevel), bank, name), "");
    }

    // The order of these members matters: they are constructed from top to bottom and destroyed in
    // reverse. The home must exist before the store is made and must outlive it, and the last two
    // members are taken from the store.
    support::ScratchHome home;
    ProgramBankManagerStore store;
    ProgramBankManager& presets = store.getUserPresetsManager();
    const platform::Path root = toPath (presets.getFolder());
};
} // namespace

// Runs four rounds of 100 random operations and compares memory with disk after each round. The
// results of the operations are ignored, because a refusal is as good as a success here as long as
// both sides still agree.
TEST_F (Banks, AFreshManagerListsWhatAnySequenceOfOperationsLeft)
{
    // The list mixes ordinary names with awkward ones: two that differ only in case, some with
    // dots inside or in front, one with a separator, one outside ASCII and an empty one. With so
    // few names, the operations often meet the same preset again.
    const std::vector<std::string> names { "Lead 1",   "Lead 1.5", "lead 1", "Vol. 1", "Vol. 2", "~",
                                           "Größe 音", ".x",       "..",     "a/b",    "" };
    // The fixed seed makes a run repeatable with the same compiler. Another compiler may draw
    // other sequences, since the order in which the any() arguments of one call are evaluated is
    // unspecified.
    std::mt19937 random (1);
    const auto any = [&] { return names[random() % names.size()]; };

    // Wine reports a rename that changes only the case of a name as done, and leaves the name as it was.
    const auto changesOnlyCase = [] (const std::string& from, const std::string& to)
    { return support::isUnderWine() && from != to && juce::String (from).equalsIgnoreCase (juce::String (to)); };

    const std::vector<std::function<juce::String()>> operations {
        [&] { return presets.saveProgram (makeProgram (0.001f * (float) (random() % 1000)), any(), any()); },
        [&] { return presets.saveProgram (makeProgram (0.75f), any(), any(), { .overwrite = true }); },
        [&] { return presets.moveProgram (any(), any(), any()); },
        [&]
        {
            // The names are drawn into variables because each is needed twice: once for the check
            // and once for the rename. Calling any() again would draw a different name.
            const auto bank = any(), from = any(), to = any();
            return changesOnlyCase (from, to) ? juce::String() : presets.renameProgram (bank, from, to);
        },
        [&] { return presets.setProgramFavourited (any(), any(), true); },
        [&] { return presets.deleteProgram (any(), any()); },
        [&]
        {
            const auto from = any(), to = any();
            return changesOnlyCase (from, to) ? juce::String() : presets.renameFolder (from, to);
        },
        [&] { return random() % 4 == 0 ? presets.deleteFolder (any()) : presets.createFolderChecked (any()); },
    };

    for (int round = 0; round < 4; ++round)
    {
        for (int step = 0; step < 100; ++step)
            operations[random() % operations.size()]();

        // Comparing inside EXPECT_TRUE keeps a failure from printing both maps with their full
        // documents.
        EXPECT_TRUE (describe (presets) == describeFromDisk());
    }

    // Without this the test could pass for nothing: if every operation were refused, both sides
    // would be empty and therefore equal.
    EXPECT_GT (describe (presets).size(), 10u);
}

// The extension has to be appended to the whole name. If it replaced what follows the last dot,
// "Lead 1.5" would become "Lead 1.kxup" and overwrite the file of "Lead 1".
TEST_F (Banks, DottedNamesAreDifferentFiles)
{
    save ("Vol. 1", "Lead 1", 0.25f);
    save ("Vol. 1", "Lead 1.5", 0.75f);
    EXPECT_EQ (presets.renameProgram ("Vol. 1", "Lead 1.5", "Lead 1.6"), "");

    // The expected order is by bytes: after the common "Lead 1." the '6' sorts before the 'k' of
    // the extension.
    EXPECT_EQ (listChildNames (root / "Vol. 1"), (std::vector<std::string> { "Lead 1.6.kxup", "Lead 1.kxup" }));
    EXPECT_EQ (presets.findProgram ("Vol. 1", "Lead 1")->getParameterValue (0), 0.25f);
}

TEST_F (Banks, EachRefusalHasItsText)
{
    save ("A", "One");
    save ("B", "One");
    // These two are written after the store was made, so they are on disk but not in its list. The
    // names can only be refused as taken if the disk is consulted as well.
    writeFile (root / "A" / "Unlisted.kxup", "another process's");
    writeFile (root / "Unlisted" / "Notes.txt", "mine");

    const auto program = makeProgram (0.5f);
    const auto exists = [] (std::string name) {
        return "A preset named '" + name
               + "' already exists in the destination folder.\nPlease rename it and try again.";
    };

    // The calls in a braced list run in the order written, and all of them are done before the
    // first comparison, so a refused call that changed something could disturb the later ones. The
    // name of 300 characters is longer than common file systems accept. For the empty bank name,
    // root / "" ends in a separator, and the expected text has it too.
    const std::pair<juce::String, std::string> cases[] = {
        { presets.createFolder (""), "Folder name cannot be empty" },
        { presets.createFolder (".."), "The name '..' cannot be used.\nPlease choose another name." },
        { presets.createFolderChecked ("A"),
          "A folder named 'A' already exists, please remove it and try again or choose another name." },
        { presets.saveProgram (makeProgram (0.5f, ProgramValues::modelPreset), "C", "X"),
          "Trying to save the wrong preset type" },
        { presets.saveProgram (program, "C", "X", ProgramBankManager::addToExistingFolder),
          "The folder 'C' does not exist.\nPlease create it and try again or choose another folder." },
        { presets.saveProgram (program, "A", ""), "Preset name cannot be empty" },
        { presets.saveProgram (program, "A", "../X"), "The name '../X' cannot be used.\nPlease choose another name." },
        { presets.saveProgram (program, "A", "One"), exists ("One") },
        { presets.saveProgram (program, "A", "Unlisted"), exists ("Unlisted") },
        { presets.saveProgram (program, "A", "X", ProgramBankManager::updateExisting), "Preset not found.\nX" },
        { presets.moveProgram ("A", "X", "B"), "The preset you are trying to move does not exist.\nX" },
        { presets.moveProgram ("A", "One", "B"), exists ("One") },
        { presets.renameProgram ("A", "X", "Y"), "The preset you are trying to rename does not exist.\nX" },
        { presets.renameFolder ("C", ""), "Error renaming the folder - folder does not exist.\nC" },
        { presets.renameFolder ("A", "Unlisted"),
          "A folder named 'Unlisted' already exists.\nPlease remove it and try again or choose another name." },
        { presets.renameFolder ("A", std::string (300, 'x')), "Error renaming folder" },
        { presets.deleteProgram ("C", "X"), "Error deleting the program - bank does not exist.\nC" },
        { presets.deleteProgram ("A", "X"), "Error deleting the program - program does not exist.\nX" },
        { presets.deleteFolder ("C"), "Error deleting the folder - bank does not exist.\n" + (root / "C").string() },
        { presets.deleteFolder (".A"), "Error deleting the folder - bank does not exist.\n" + (root / ".A").string() },
        { presets.deleteFolder (""), "Error deleting the folder - bank does not exist.\n" + (root / "").string() },
    };

    for (const auto& [actual, expected] : cases)
        EXPECT_EQ (actual.toStdString(), expected);

    // Several of the refused calls named the bank C. It must not show up here, so a refused save
    // leaves no empty folder behind.
    EXPECT_EQ (listChildNames (root), (std::vector<std::string> { "A", "B", "Unlisted" }));
}

TEST_F (Banks, DeletingAFolderTakesItsOwnFolderAndNothingElse)
{
    save ("A", "One");
    save ("B", "One");
    save ("C", "One");
    // Neither of these is in the manager's list, since they arrive after the store was made.
    // Deleting banks next to them must leave both alone.
    writeFile (root / "Unlisted" / "Notes.txt", "mine");
    writeFile (root / "Stray.kxup", "mine");

    EXPECT_EQ (presets.deleteFolder ("A"), "");

    // Another process took this one's folder away already.
    fs::remove_all (root / "B");
    // The bank is still listed in memory, so a folder that is already gone counts as deleted. That
    // differs from a bank missing from the list, which gives an error.
    EXPECT_EQ (presets.deleteFolder ("B"), "");

    // No operation lets a bank without a folder of its own into memory; should one come there, the root stays.
    auto& banks = const_cast<ProgramBankManager::Banks&> (presets.getBanks());

    for (const auto* bank : { "", ".Hidden" })
    {
        // Naming the key is enough: operator[] inserts an empty bank under it. For the empty name,
        // root / "" is the root folder itself, so deleting by path alone would take every bank.
        banks[bank];
        EXPECT_TRUE (presets.deleteFolder (bank).startsWith ("Error deleting the folder - bank does not exist."))
            << bank;
    }

    EXPECT_EQ (listChildNames (root), (std::vector<std::string> { "C", "Stray.kxup", "Unlisted" }));
    EXPECT_EQ (listChildNames (root / "C"), (std::vector<std::string> { "One.kxup" }));
    // The refused deletions also leave the two inserted banks in memory, while A and B are gone
    // from it.
    EXPECT_EQ (presets.getBankNames(), juce::StringArray ("", ".Hidden", "C"));
}

TEST_F (Banks, AFolderIsMadeOnlyWhereItCanBeListedAndRemovedAgain)
{
    // Windows refuses a longer folder to most hosts; to the others, and under Wine, its C runtime could never list it.
    constexpr size_t longestOnWindows = 247;
    const bool isLimited = platform::thisSystem == platform::System::windows;
    ASSERT_TRUE (platform::createFolder (root));
    const auto rootLength = fs::absolute (root).native().size();
    // This leaves room for a separator and at least two letters below the root, and it keeps the
    // unsigned subtraction in nameOfLength from wrapping round to a huge length.
    ASSERT_LT (rootLength + 2, longestOnWindows);
    // Takes the length of the whole path and gives the bank name that reaches it. With a root of
    // 40 characters, 247 gives 206 letters: 40 + 1 for the separator + 206.
    const auto nameOfLength = [&] (size_t pathLength) { return std::string (pathLength - rootLength - 1, 'n'); };
    const auto longest = nameOfLength (longestOnWindows), tooLong = nameOfLength (longestOnWindows + 1);

    for (const auto& bank : { longest, tooLong, std::string (255, 'n') })
    {
        const auto trace = std::to_string (bank.size() + rootLength + 1) + " characters";
        // Only Windows has the limit, and there only the first of the three names fits. Elsewhere
        // all three must be made, listed and removed.
        const bool isRefused = isLimited && bank != longest;
        const auto made = presets.createFolder (bank);
        EXPECT_EQ (made.isNotEmpty(), isRefused) << trace << ": " << made; // the system's own words
        // Saving makes a missing bank folder itself, so it needs the same limit as createFolder.
        // Where the folder was refused, this save must not bring it in by another way.
        EXPECT_EQ (presets.saveProgram (makeProgram (0.5f), bank, "Two").isNotEmpty(), isRefused) << trace;
        EXPECT_EQ (fs::exists (root / bank), ! isRefused) << trace;

        if (isRefused)
            continue;

        EXPECT_EQ (describeFromDisk().count (bank + "/Two"), 1u) << trace;
        EXPECT_EQ (presets.deleteFolder (bank), "") << trace;
        EXPECT_FALSE (fs::exists (root / bank)) << trace;
    }

    save ("A", "One");
    // Where there is no limit the rename succeeds and the bank A is called tooLong from here on,
    // which is why the last line of this test expects one name or the other.
    EXPECT_EQ (presets.renameFolder ("A", tooLong), isLimited ? "Error renaming folder" : "");

    // One that an earlier version made is listed with its presets, takes more, and is taken away whole.
    const auto earlier = std::string (255, 'm');
    writeFile (root / "Earlier" / "Inner" / "Notes.txt", "mine");
    save ("Earlier", "Three");
    // The rename goes past the manager and so past its limit. The fixture's store still lists the
    // bank as "Earlier", hence the new store that reads the folder under its long name.
    fs::rename (root / "Earlier", root / earlier);
    ProgramBankManagerStore later;
    EXPECT_EQ (later.getUserPresetsManager().saveProgram (makeProgram (0.5f), earlier, "Four"), "");
    // Each count is 0 or 1, so a sum of 2 needs both presets: the one from before the rename and
    // the one added after it.
    EXPECT_EQ (describeFromDisk().count (earlier + "/Three") + describeFromDisk().count (earlier + "/Four"), 2u);
    EXPECT_EQ (later.getUserPresetsManager().deleteFolder (earlier), "");
    EXPECT_FALSE (fs::exists (root / earlier));
    EXPECT_EQ (listChildNames (root), (std::vector<std::string> { isLimited ? "A" : tooLong }));
}

#ifndef _WIN32
TEST_F (Banks, AFailingWriteLosesNothing)
{
    save ("A", "One");
    const auto before = describe (presets);
    std::vector<juce::String> errors;

    {
        // The limit of 100 bytes is smaller than a preset's document, so each of the three writes
        // fails. The errors are only collected in this scope and compared once the limit object is
        // gone.
        const support::FileSizeLimit fullDisk (100);
        errors = { presets.saveProgram (makeProgram (1.0f), "A", "One", ProgramBankManager::updateExisting),
                   presets.setProgramFavourited ("A", "One", true), presets.renameProgram ("A", "One", "Two") };
    }

    for (const auto& error : errors)
        EXPECT_EQ (error.toStdString(),
                   "Error while writing the preset.\nThe file is larger than the system allows in the folder:\n"
                       + (root / "A").string());

    // Neither side may show a trace of the failed calls: no changed level, no favourite mark and
    // no preset called Two.
    EXPECT_TRUE (describe (presets) == before);
    EXPECT_TRUE (describeFromDisk() == before);

    {
        const support::FileSizeLimit fullDisk (100);
        errors = { presets.renameFolder ("A", "B") };
    }

    EXPECT_TRUE (errors[0].startsWith ("Error while saving the preset.\nThe file is larger than the system allows"));
    // The test does not fix whether the bank ends up as A or B after the failed rename. It only
    // demands that memory and disk tell the same story.
    EXPECT_TRUE (describe (presets) == describeFromDisk());
}

TEST_F (Banks, AFailedWriteNamesWhatTheSystemReported)
{
    save ("A", "One");
    const auto folder = (root / "A").string();

    const std::pair<support::Refusal, std::string> refusals[] {
        { support::Refusal::full, "There is no space left on the disk of the folder:\n" },
        { support::Refusal::readOnly, "The folder is on a read-only disk:\n" },
        { support::Refusal::denied, "Please check your user permissions for the folder:\n" },
    };

    // The first line of the error is the same for each refusal, and only the advice before the
    // folder's path depends on what the system reported. Each attempt saves the same new preset,
    // so one check after the loop covers them all.
    for (const auto& [refusal, advice] : refusals)
        EXPECT_EQ (support::runWhereFolderRefuses (
                       root / "A", refusal,
                       [&] { return presets.saveProgram (makeProgram (0.5f), "A", "Two").toStdString(); }),
                   "Error while writing the preset.\n" + advice + folder);

    EXPECT_EQ (describeFromDisk().count ("A/Two"), 0u);
}
#endif

TEST_F (Banks, AMoveWhoseOldFileStaysIsTakenBack)
{
    save ("A", "One");
    presets.createFolder ("B");
    // A folder with something in it takes the place of the preset's file. Plain file removal fails
    // on it, so the move can write the new file from memory but cannot get rid of the old one.
    fs::remove (root / "A" / "One.kxup");
    writeFile (root / "A" / "One.kxup" / "obstacle", "");

    EXPECT_TRUE (presets.moveProgram ("A", "One", "B").startsWith ("Error deleting the file."));
    EXPECT_TRUE (presets.containsProgram ("A", "One"));
    // The preset must not end up in both banks, so whatever the move put into B has to be gone
    // again.
    EXPECT_TRUE (listChildNames (root / "B").empty());
}

TEST_F (Banks, AnnouncesNewBanksAndProgramsButNotOverwrites)
{
    struct Listener : juce::ActionListener
    {
        void actionListenerCallback (const juce::String& message) override { heard.add (message); }
        juce::StringArray heard;
    } listener;

    presets.addActionListener (&listener);
    save ("A", "One");
    presets.setProgramFavourited ("A", "One", true);
    presets.deleteProgram ("A", "One");
    // An ActionBroadcaster delivers its messages later, through the message loop. They have to be
    // pumped before the listener is removed, because a removed listener no longer receives what is
    // pending.
    support::pumpPendingMessages();
    presets.removeActionListener (&listener);

    const juce::String updated = "Presets Tree Has Been Updated";
    // Number and order must both match, so one message more from any of the three calls fails the
    // test.
    EXPECT_EQ (listener.heard, juce::StringArray (updated + " | A", updated + " | A", updated));
}

TEST_F (Banks, SuggestsFreeAndLegalNames)
{
    save ("New Folder", "New Preset");
    save ("New Folder", "Take(7)");

    // An empty suggestion falls back to "New Preset", which is taken here and so gets a number. A
    // number that is already there counts up instead: "Take(7)" becomes "Take(8)" and not
    // "Take(7)(2)". A name that is free in its folder comes back unchanged.
    EXPECT_EQ (presets.getFreePresetName ("New Folder", ""), "New Preset(2)");
    EXPECT_EQ (presets.getFreePresetName ("New Folder", "Take(7)"), "Take(8)");
    EXPECT_EQ (presets.getFreePresetName ("Elsewhere", "Take(7)"), "Take(7)");
    EXPECT_EQ (presets.getFreeFolderName(), "New Folder(2)");
    // Spaces at the ends, leading dots and the characters ':' and '?' are dropped, not replaced.
    EXPECT_EQ (toLegalFileName ("  ..My:Preset?  "), "MyPreset");
}

TEST_F (Banks, LoadingSkipsStrayFilesAndNamesProgramsAfterTheirs)
{
    const auto cold = makeProgramDocument ("Cold", 0.25).dump();
    // The document calls itself Cold but lies in Warm.kxup. The name of the file must win.
    writeFile (root / "A" / "Warm.kxup", cold);
    writeFile (root / "A" / "Other.txt", cold);
    writeFile (root / ".hidden" / "Warm.kxup", cold);
    writeFile (root / "Loose.kxup", cold);
    // The three files from here on have the right extension and place but unusable content: JSON
    // cut after 20 characters, nothing at all, and valid JSON with values of the wrong type. Each
    // must be skipped without stopping the load.
    writeFile (root / "A" / "Cut.kxup", cold.substr (0, 20));
    writeFile (root / "A" / "Empty.kxup", "");
    writeFile (root / "A" / "Mistyped.kxup", R"({"Name":"X","Parameters":[{"Input Level":true},3]})");

    ProgramBankManagerStore fresh;
    const auto* warm = fresh.getUserPresetsManager().findProgram ("A", "Warm");

    // The two entries are the bank A and its one program, A/Warm.
    EXPECT_EQ (describe (fresh.getUserPresetsManager()).size(), 2u);
    ASSERT_NE (warm, nullptr);
    EXPECT_EQ (warm->getName(), "Warm");
    // The document has no version of its own, so this value is supplied while loading.
    EXPECT_EQ (warm->getVersion(), 3300);
}

TEST_F (Banks, TheLegacyImportOverwritesNothingAndRunsOnce)
{
    save ("User Presets 1", "User Preset 1", 1.0f);
    const auto programs = Json::array (
        { makeProgramDocument ("Default", 0.25), makeProgramDocument ("A/B", 0.5), makeProgramDocument ("AB", 0.75) });

    // The second pass puts the same old banks back. It must leave the same four presets as the
    // first, so nothing is imported twice, and the folder must be moved away again.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        writeFile (toPath (getBanksFolder()) / "Old.bank",
                   makeBankDocument ("Default", "Quillon Korvex", programs).dump());
        // A bank that cannot be parsed must not keep the one beside it from being imported.
        writeFile (toPath (getBanksFolder()) / "Broken.bank", "{");

        ProgramBankManagerStore fresh;
        std::map<std::string, float> levels;

        for (const auto& [name, program] : fresh.getUserPresetsManager().getBanks().at ("User Presets 1"))
            levels[name] = program.getParameterValue (0);

        // Default arrives as "User Preset 1", which is taken by the preset saved above, so it
        // becomes "User Preset 1(2)" with 0.25. "A/B" loses its slash and becomes "AB" with 0.5,
        // which pushes the real "AB" with 0.75 to "AB(2)".
        EXPECT_EQ (levels,
                   (std::map<std::string, float> {
                       { "User Preset 1", 1.0f }, { "User Preset 1(2)", 0.25f }, { "AB", 0.5f }, { "AB(2)", 0.75f } }));
        EXPECT_FALSE (getBanksFolder().exists());
    }

    // The first pass already used the name without a number, so the folder of the second pass
    // lands under "(2)" and replaces nothing.
    EXPECT_TRUE (fs::exists (root.parent_path() / "Banks (Legacy)(2)" / "Old.bank"));
}

TEST_F (Banks, TraceFoldersAreMirroredAndTraceFilesOpenWithAnotherAes)
{
    auto& models = store.getTracerModelsManager();
    ASSERT_EQ (models.saveProgram (makeProgram (0.25f, ProgramValues::modelPreset), "Amps", "One"), "");

    // The payload is the initialisation vector of 16 bytes followed by the ciphertext. Reading is
    // capped at 1 << 20 bytes, which is 1 MiB.
    const auto payload = *platform::readFile (toPath (models.getProgramFile ("Amps", "One")), 1 << 20);
    const auto text = models.findProgram ("Amps", "One")->toJsonText();
#ifdef _WIN32
    // Sixteen bytes of key select AES-128, the same variant that the other branch names for
    // openssl.
    EXPECT_EQ (decipherWithTheSystem (getProgramFileKey().substr (0, 16), payload), text);
#else
    // Converts just the first 16 bytes, without spaces between them as openssl expects. That makes
    // it fit both the key and the payload, whose first 16 bytes are the initialisation vector.
    const auto toHex = [] (const std::string& bytes) { return juce::String::toHexString (bytes.data(), 16, 0); };
    writeFile (home / "ciphertext", payload.substr (16));

    juce::ChildProcess openssl;
    ASSERT_TRUE (openssl.start (juce::StringArray ("openssl", "enc", "-d", "-aes-128-cbc", "-K",
                                                   toHex (getProgramFileKey()), "-iv", toHex (payload), "-in",
                                                   juce::String ((home / "ciphertext").string()))));
    // The process output includes its error stream by default, so a warning from openssl would
    // also make this comparison fail.
    EXPECT_EQ (openssl.readAllProcessOutput().toStdString(), text);
#endif

    // Equal texts must give different payloads, which calls for a new initialisation vector each
    // time.
    EXPECT_NE (models.encodePayload ("same"), models.encodePayload ("same"));
    // With one byte missing, the ciphertext is no longer a whole number of blocks and must be
    // refused.
    EXPECT_FALSE (models.parseProgram ({ payload.data(), payload.size() - 1 }));

    ProgramBankManagerStore fresh;
    EXPECT_TRUE (describe (fresh.getTracerModelsManager()) == describe (models));
    // Only the models manager saved something into Amps, yet the traces manager has that folder as
    // well. With an empty program name, getProgramFile gives the folder itself. The user presets
    // stay without banks.
    EXPECT_TRUE (fresh.getUserTracesManager().getProgramFile ("Amps", {}).isDirectory());
    EXPECT_TRUE (fresh.getUserPresetsManager().getBanks().empty());
    EXPECT_EQ (findBankTypeByName ("Tracer Compressors"), fresh.getTypeOf (fresh.getCompressorTracesManager()));
}
