/*
 * Checks how programs and banks are read from JSON and written back, when a program counts as
 * modified, and how undo history groups its steps. The program tests mostly start from the program
 * of makePrototype, and many pass their text through read, which sends it to one of two readers.
 * Recording subclasses append callbacks to a string, so one comparison covers which calls came and
 * in what order.
 */
#include "halden/core/programs/AbstractUndoRedoHandler.h"
#include "halden/core/programs/IdentitySource.h"
#include "halden/core/programs/ProgramBank.h"

#include <gtest/gtest.h>

using namespace Halden;

namespace
{
// The tests expect these values (0.5, 0.75, "Tape", version 3300) wherever a document gives
// nothing usable, so a change here changes their expectations too.
Program makePrototype()
{
    Program program ("Default", 2, 3300);
    program.defineParameter (0, "Drive", 0.5f, {});
    program.defineParameter (1, "Level", 0.75f, {});
    program.addMetadata ("Model", "Tape");
    program.addMetadata ("Position", 1);
    return program;
}

// Only "after" has no trailing space, so a completed read ends with it and a read that stops early
// leaves "before " with its space.
struct RecordingHandler : Program::BackwardCompatibilityHandler
{
    void beforeRead (Program&, const Json*) override { calls += "before "; }
    void handleUnknownParameter (Program&, const Program::Parameter& parameter) override
    {
        calls += parameter.getName() + " ";
    }
    void handleUnknownMetadata (Program&, const Program::MetadataEntry& entry) override { calls += entry.key + " "; }
    void afterRead (Program&) override { calls += "after"; }

    std::string calls;
};

enum class Reader
{
    lenient,
    fast
};

// The lenient path dereferences the parsed document, so its text must be valid JSON; malformed
// text goes straight to fromJsonText instead.
Result read (Program& program, const std::string& text, Reader reader, RecordingHandler* handler = nullptr)
{
    return reader == Reader::fast ? program.fromJsonText (text, handler)
                                  : program.fromJson (*json::parse (text), handler);
}

// The fixture is built anew for each test and each reader, so no run sees what another one loaded.
struct ProgramReader : testing::TestWithParam<Reader>
{
    Program program = makePrototype();
};

// The members follow a comma, so they must not be empty or end in one. The application name here
// is the one that a default ApplicationDescriptor accepts.
std::string bankDocument (const std::string& members)
{
    return R"({"Name":"Pack","Application":{"Name":"My Application"},)" + members + "}";
}

// Undo adds "-" and redo "+" before the key; the actions differ in nothing but their key.
struct RecordingHistory : AbstractUndoRedoHandler
{
    void add (const char* key) { addAction ({ "Metadata", key, 0, 1 }); }
    void undoAction (const Action& action) override { calls += "-" + json::asString (action.key); }
    void redoAction (const Action& action) override { calls += "+" + json::asString (action.key); }

    std::string calls;
};
} // namespace

INSTANTIATE_TEST_SUITE_P (Both, ProgramReader, testing::Values (Reader::lenient, Reader::fast));

TEST_P (ProgramReader, ReadsADocumentBackToTheSameBytes)
{
    // The comparison is by bytes, so the text has its keys in sorted order and writes the float
    // nearest 0.1 with the digits of its double value.
    const std::string text =
        R"({"Attributes":{"Bank":"Mine","Version":2050},"Favourited":true,"IdFromLM":"9",)"
        R"("Metadata":{"Model":"Valve","Position":4},"Name":"Warm",)"
        R"("Parameters":[{"Drive":0.10000000149011612},{"Level":1.0}],"UserID":"7","UserName":"Ada"})";
    // Set first, so that the check below shows the read clearing the flag.
    program.setModified();

    ASSERT_EQ (read (program, text, GetParam()), Result::success());
    EXPECT_FALSE (program.isModified());
    EXPECT_EQ (program.toJsonText(), text);

    // The values read become the defaults: Drive goes from 1.0 back to the document's 0.1, not to
    // the prototype's 0.5.
    program.setParameterValue ("Drive", 1.0f);
    program.setMetadataValue ("Model", "Other");
    program.resetToDefaults (false);
    EXPECT_EQ (program.toJsonText(), text);
}

TEST_P (ProgramReader, NamesWhatIsWrongAndKeepsItsName)
{
    // In the last case Attributes is wrong too, yet the message is about Parameters. The last two
    // have a valid name, which must not be taken over when the read then fails.
    const std::pair<const char*, const char*> cases[] {
        { "[]", "JSON root is not an Object." },
        { R"({"Parameters":[]})", "Program Name not valid." },
        { R"({"Name":1,"Parameters":[]})", "Program Name not valid." },
        { R"({"Name":"A"})", "Parameters array not valid." },
        { R"({"Name":"A","Attributes":3,"Parameters":{}})", "Parameters array not valid." },
    };

    for (const auto& [text, message] : cases)
    {
        RecordingHandler handler;
        EXPECT_EQ (read (program, text, GetParam(), &handler), Result::failure (message)) << text;
        EXPECT_EQ (program.getName(), "Default");
        // The handler is called before even the root is checked, and afterRead does not follow a
        // failure.
        EXPECT_EQ (handler.calls, "before ");
    }
}

TEST_P (ProgramReader, KeepsDefaultsForUnusableValuesAndHandsOnUnknownNames)
{
    RecordingHandler handler;
    // 1e300 does not fit a float and 1.0000001 lies just above 1, so both parameters keep their
    // defaults. A number cannot replace the text in Model, but 2.0 is accepted for the whole
    // number in Position.
    const auto text = R"({"Name":"A","Parameters":[{"Drive":1e300},{"Level":1.0000001},{"Old":1}],)"
                      R"("Metadata":{"Model":5,"Position":2.0,"Gone":1}})";

    ASSERT_TRUE (read (program, text, GetParam(), &handler));
    EXPECT_EQ (program.getParameterValue ("Drive"), 0.5f);
    EXPECT_EQ (program.getParameterValue ("Level"), 0.75f);
    EXPECT_EQ (program.getMetadataValue ("Model"), "Tape");
    EXPECT_EQ (program.getMetadataValue ("Position"), 2);
    EXPECT_EQ (program.getVersion(), 3300);
    EXPECT_EQ (handler.calls, "before Old Gone after");
}

TEST (Program, TheTwoReadersDifferOnOddDocuments)
{
    auto lenient = makePrototype(), fast = makePrototype();

    // The lenient reader accepts a boolean as a parameter value and turns version 2.5 into 0; the
    // fast one refuses the document and keeps its version.
    const auto oddParameter = R"({"Name":"A","Attributes":{"Version":2.5},"Parameters":[{"Drive":true}]})";
    EXPECT_TRUE (read (lenient, oddParameter, Reader::lenient));
    EXPECT_FALSE (read (fast, oddParameter, Reader::fast));
    EXPECT_EQ (lenient.getVersion(), 0);
    EXPECT_EQ (fast.getVersion(), 3300);

    // Here it is the other way round: only the lenient reader refuses metadata that is an array.
    const auto oddMetadata = R"({"Name":"A","Parameters":[],"Metadata":[]})";
    EXPECT_EQ (read (lenient, oddMetadata, Reader::lenient).message, "Metadata object not valid.");
    EXPECT_TRUE (read (fast, oddMetadata, Reader::fast));

    EXPECT_FALSE (fast.fromJsonText (""));
    // With this many open brackets, a reader that recursed for each one could run out of stack
    // instead of returning a failure.
    EXPECT_FALSE (fast.fromJsonText (std::string (100000, '[')));
}

TEST (Program, LeavesOutWhatIsNotSaved)
{
    auto program = makePrototype();
    program.addParameterFlags ("Drive", Program::notSavedFlag);
    program.addMetadataFlags ("Model", Program::notSavedFlag);

    Json document;
    program.toJson (document);
    // A flagged entry is left out altogether, not written as null.
    EXPECT_EQ (json::dump (document["Parameters"]), R"([{"Level":0.75}])");
    EXPECT_EQ (json::dump (document["Metadata"]), R"({"Position":1})");
}

TEST (Program, IsModifiedOnlyByARealChange)
{
    auto program = makePrototype();
    program.setParameterValue (0, 0.5f);
    // 1.0 equals the stored whole number 1. Not-a-number differs even from itself, so a plain
    // comparison would count it as a change.
    program.setMetadataValue ("Position", 1.0);
    program.setMetadataValue ("Position", std::nan (""));
    EXPECT_FALSE (program.isModified());

    Program other ("Other", 2, 1);
    // Level has index 0 here but 1 in the prototype, so 0.25 arriving at index 1 shows that values
    // are matched by name.
    other.defineParameter (0, "Level", 0.25f, {});
    program.copyValuesFrom (other);
    EXPECT_TRUE (program.isModified());
    EXPECT_EQ (program.getParameterValue (1), 0.25f);
    EXPECT_EQ (program.getName(), "Default");

    // Unlike copyValuesFrom, this takes the name as well and leaves the program unmodified.
    program.assignFrom (other);
    EXPECT_FALSE (program.isModified());
    EXPECT_EQ (program.getName(), "Other");
}

TEST (Program, ANewOneIsByTheSignedInUser)
{
    const auto prototype = makePrototype();

    setIdentitySource ([] { return UserIdentity { "7", "Ada" }; });
    const auto program = Program::createFromPrototype ("Mine", prototype);
    // The source is shared by the whole process; left in place, it would give this user to
    // programs created in later tests.
    setIdentitySource ({});

    EXPECT_EQ (prototype.getUserId(), "");
    EXPECT_EQ (program.getUserId(), "7");
    EXPECT_EQ (program.getUserName(), "Ada");
}

TEST (ProgramBank, SkipsBrokenProgramsAndKeepsTheCurrentOneWhileSorting)
{
    ProgramBank bank ("Default", makePrototype(), ApplicationDescriptor());
    // The second entry has no name and is skipped, leaving three programs. Index 9 is kept
    // although it points to none of them.
    ASSERT_TRUE (bank.fromJsonText (bankDocument (R"("Attributes":{"Version":12},"Default Program":9,"Programs":[
        {"Name":"b","Parameters":[{"Drive":1}]}, {"Parameters":[]}, {"Name":"a","Parameters":[]}, {"Name":"C","Parameters":[]}])")));

    ASSERT_EQ (bank.getNumPrograms(), 3);
    EXPECT_EQ (bank.getCurrentProgramIndex(), 9);
    EXPECT_EQ (bank.getCurrentProgram(), nullptr);
    // "a" names no parameters, so Drive has the prototype's 0.5, not the 1 of "b" before it. Its
    // bank name and version come from the bank's document.
    EXPECT_EQ (bank.getProgram (1).getParameterValue (0), 0.5f);
    EXPECT_EQ (bank.getProgram (1).getBank(), "Pack");
    EXPECT_EQ (bank.getProgram (1).getVersion(), 12);

    // Capitals sort first, giving C, a, b: the current program "b" moves from 0 to 2 and the index
    // follows it.
    bank.setCurrentProgramIndex (0);
    bank.sortPrograms();
    EXPECT_EQ (bank.indexOfProgram ("C"), 0);
    EXPECT_EQ (bank.getCurrentProgramIndex(), 2);

    ASSERT_TRUE (bank.fromJsonText (bankDocument (R"("Programs":[],"Default Program":0)")));
    // An empty bank has index -1, even though the document asks for 0.
    EXPECT_EQ (bank.getCurrentProgramIndex(), -1);
}

TEST (ProgramBank, NamesWhatIsWrongAndKeepsItsPrograms)
{
    // Each document passes the checks of those before it and fails at the next. The texts are
    // std::string because bankDocument returns a temporary, which a plain pointer would outlive.
    const std::pair<std::string, const char*> cases[] {
        { "3", "JSON root is not an Object." },
        { "{}", "Program Bank Name not valid." },
        { R"({"Name":"A","Application":1})", "Application object not present." },
        { R"({"Name":"A","Application":{}})", "Application name not valid." },
        { R"({"Name":"A","Application":{"Name":"Another"}})", "Application name doesn't match." },
        { bankDocument (R"("Programs":{})"), "Error parsing programs array." },
    };

    ProgramBank bank ("Default", makePrototype(), ApplicationDescriptor());

    for (const auto& [text, message] : cases)
        EXPECT_EQ (bank.fromJsonText (text), Result::failure (message));

    // The programs array is valid here, but the read still fails, and neither the name "Pack" nor
    // the empty list may be taken over.
    EXPECT_FALSE (bank.fromJsonText (bankDocument (R"("Metadata":{"Year":2020},"Programs":[])")));
    EXPECT_EQ (bank.getName(), "Default");
    EXPECT_EQ (bank.getNumPrograms(), 1);
}

TEST (UndoHistory, AGroupIsOneStepHoweverOftenItIsEnded)
{
    RecordingHistory history;
    history.beginGroup();
    history.add ("a");
    history.add ("b");
    // Nothing can be undone while the group is open.
    EXPECT_FALSE (history.canUndo());
    history.endGroup();
    history.endGroup();

    EXPECT_TRUE (history.undo());
    EXPECT_FALSE (history.undo());
    EXPECT_TRUE (history.redo());
    EXPECT_FALSE (history.redo());
    // A group is undone last action first and redone in the order it was added.
    EXPECT_EQ (history.calls, "-b-a+a+b");
}

TEST (UndoHistory, ANewActionDiscardsWhatCouldBeRedone)
{
    RecordingHistory history;

    for (const auto* key : { "a", "b", "c" })
        history.add (key);

    history.undo();
    history.undo();
    // After two undos only "a" is left, so "d" replaces "b" and "c", and the next undos give "d",
    // then "a".
    history.add ("d");
    EXPECT_FALSE (history.canRedo());

    history.undo();
    history.undo();
    EXPECT_EQ (history.calls, "-c-b-d-a");
}
