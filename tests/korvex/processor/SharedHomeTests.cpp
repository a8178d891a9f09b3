/*
 * Checks that several processes can save into one home folder without losing or spoiling each
 * other's data. A Saver runs the helper program on the test's scratch home, and the fixture then
 * reads back programs, settings and a counter in the database through newly opened objects. One
 * test lets two savers run to their end side by side; the other kills a saver at various moments
 * and reads what it left behind.
 */
#include "halden/juce_ext/Conversions.h"
#include "korvex/presets/PresetFixtures.h"
#include "korvex/presets/banks/ProgramBankManagerStore.h"
#include "korvex/product/ProductFolders.h"
#include "korvex/settings/KorvexGlobalSettings.h"
#include "lumen/storage/DbStorage.h"
#include "support/ChildOutput.h"
#include "support/Environment.h"
#include "support/ScratchHome.h"
#include "support/saver/SavedData.h"

#include <gtest/gtest.h>

namespace
{
/** Another process with an instance of the plug-in, saving into the present home folder. */
class Saver
{
public:
    Saver (const juce::String& name, int numRounds)
    {
        const auto program = Halden::juce_ext::toJuceFile (support::getBuildFolder() / "bin" / "test_saver");
        const auto folders = platform::getBaseFolders();
        // The child gets its folders through the environment, which it inherits when it starts, so
        // the variable is set before the start and cleared after it. The three paths stand one to
        // a line, in this order.
        support::setVariable (SavedData::foldersVariable, platform::toUtf8 (folders.documents) + "\n"
                                                              + platform::toUtf8 (folders.sharedApplicationData) + "\n"
                                                              + platform::toUtf8 (folders.publicDocuments));
        EXPECT_TRUE (process.start (juce::StringArray { program.getFullPathName(), name, juce::String (numRounds) }));
        support::setVariable (SavedData::foldersVariable, {});
    }

    void waitUntilUnderWay()
    {
        // Reads one character at a time, so nothing after the awaited line is taken from the pipe.
        // If the child ends early, the read gives no character and the assertion leaves this
        // method, though not the test that called it.
        for (char next = 0; ! output.ends_with (SavedData::underWayLine); output += next)
            ASSERT_EQ (process.readProcessOutput (&next, 1), 1) << output;
    }

    void expectSuccess()
    {
        // Reads to the end first, as the exit code means something only once the child has ended.
        EXPECT_TRUE (support::readUntilEnded (process, output));
        EXPECT_EQ (process.getExitCode(), 0u) << output;
        EXPECT_NE (output.find (SavedData::finishedLine), std::string::npos) << output;
    }

    void kill()
    {
        // A child that had already ended by itself would prove nothing, so it must still be
        // running here.
        EXPECT_TRUE (process.isRunning() && process.kill()) << process.readAllProcessOutput();
        // -1 waits without a limit: the process must be gone before its files are read.
        EXPECT_TRUE (process.waitForProcessToFinish (-1));
    }

private:
    juce::ChildProcess process;
    std::string output;
};

/** Damaged files are passed over or replaced when they are read, so each check asks for what they held. */
class SharedHome : public testing::Test
{
protected:
    // A process overwrites only the programs that it knows of, so the contested ones are there before either starts.
    SharedHome()
    {
        ProgramBankManagerStore store;
        const auto preset = makeProgram (0.5f), trace = makeProgram (0.5f, ProgramValues::signalChainPreset);

        EXPECT_EQ (store.getUserPresetsManager().saveProgram (preset, SavedData::bank, SavedData::contestedProgram),
                   "");
        EXPECT_EQ (store.getUserTracesManager().saveProgram (trace, SavedData::bank, SavedData::contestedProgram), "");
    }

    static void expectPrograms (const std::vector<std::string>& names)
    {
        // A new store, so that the names come from disk. The names must be given in the order in
        // which the bank lists them, and both managers must hold the same ones.
        ProgramBankManagerStore store;

        for (const auto* manager : { &store.getUserPresetsManager(), &store.getUserTracesManager() })
        {
            std::vector<std::string> found;

            for (const auto& [name, program] : manager->getBanks().at (SavedData::bank))
                found.push_back (name);

            EXPECT_EQ (found, names);
        }
    }

    static void expectSettings()
    {
        const KorvexGlobalSettings settings;
        EXPECT_NE (settings.getTableSettings (KorvexGlobalSettings::Browser::packs).findColumn (SavedData::columnId),
                   nullptr);
    }

    static int readCounter()
    {
        DbStorage storage (getDatabaseFile().getFullPathName().toStdString());
        // A counter that was never written reads as 0.
        return std::stoi (storage.readNamespace (SavedData::databaseUser, SavedData::counterNamespace).value_or ("0"));
    }

    // Built before the constructor's body runs, so the contested programs are saved into the
    // scratch home.
    const support::ScratchHome home;
};
} // namespace

TEST_F (SharedHome, TwoProcessesSaveAtOnceAndLoseNothing)
{
    constexpr int numRounds = 25;
    // Both are started before either is waited for, so their rounds can overlap.
    Saver first ("First", numRounds), second ("Second", numRounds);
    first.expectSuccess();
    second.expectSuccess();

    expectPrograms ({ SavedData::contestedProgram, "First", "Second" });
    expectSettings();
    // 25 rounds each must give 50; if one process overwrote the other's increment, the sum would
    // fall short.
    EXPECT_EQ (readCounter(), 2 * numRounds);
}

TEST_F (SharedHome, AProcessThatIsKilledWhileItSavesLeavesEverythingReadable)
{
    int lastCount = 0;

    // The delays move the kill to different points of the saver's work. The home stays the same
    // throughout, so each new saver starts on what the killed one left.
    for (const int delayMs : { 0, 1, 2, 3, 5, 8, 13, 21 })
    {
        SCOPED_TRACE (delayMs);
        // So many rounds that the saver does not finish before it is killed.
        Saver saver ("Killed", std::numeric_limits<int>::max());
        saver.waitUntilUnderWay();
        juce::Thread::sleep (delayMs);
        saver.kill();

        expectPrograms ({ SavedData::contestedProgram, "Killed" });
        expectSettings();

        const int count = readCounter();
        // The counter must grow in every turn, so counts from before a kill are kept and the next
        // saver can still add to them.
        EXPECT_GT (count, lastCount);
        lastCount = count;
    }
}
