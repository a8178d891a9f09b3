/*
 * Acts as the user's hands: xdotool sends real pointer and key events, and EditorSight tells where
 * to aim and what came of them. Points are in editor coordinates until toScreen converts them. The
 * plug-in runs on this program's message loop, so waiting means pumping that loop until a
 * condition holds, and a wait in vain leaves a picture and throws.
 */
#include "day/User.h"

#include "support/MessageLoop.h"
#include "support/ScratchHome.h"
#include "ui/editor/EditorGeometry.h"

#include <gtest/gtest.h>

namespace
{
// Six minutes and 40 seconds, for each single wait and not for the whole test.
constexpr int waitLimitMs = 400000;
constexpr int dragSteps = 4;
constexpr int chooserFieldAboveBottom = 64;

// Read while the program starts, before the test points PATH at its scratch home; with the later
// value, env would not find xdotool.
const juce::String pathAtStart = juce::SystemStats::getEnvironmentVariable ("PATH", {});

/** Runs xdotool, lets the plug-in handle the events that it made, and gives what it printed. */
juce::String runXdotool (const juce::StringArray& arguments)
{
    juce::StringArray words { "/usr/bin/env", "PATH=" + pathAtStart, "xdotool" };
    words.addArray (arguments);

    juce::ChildProcess xdotool;
    EXPECT_TRUE (xdotool.start (words, juce::ChildProcess::wantStdOut));
    // Reading comes before waiting for the exit, as a process can't finish while it is stuck on a
    // full pipe.
    const auto output = xdotool.readAllProcessOutput();
    EXPECT_TRUE (xdotool.waitForProcessToFinish (waitLimitMs));

    // Once the server has answered a question of ours, it has also sent those events.
    (void) juce::Desktop::getMousePosition();
    support::pumpPendingMessages();
    support::pumpPendingMessages();
    return output;
}

void movePointer (juce::Point<int> onScreen)
{
    runXdotool ({ "mousemove", juce::String (onScreen.x), juce::String (onScreen.y) });
}

void clickAt (juce::Point<int> onScreen)
{
    movePointer (onScreen);
    runXdotool ({ "click", "1" });
}

/** Empty while no window of that title is shown. */
juce::Rectangle<int> findWindow (const juce::String& title)
{
    const auto lines = runXdotool ({ "search", "--onlyvisible", "--name", title, "getwindowgeometry", "--shell" });
    // A key that is not in the output gives an empty text and so 0, which makes the rectangle
    // empty when no window was found.
    const auto read = [&] (const char* key) { return lines.fromFirstOccurrenceOf (key, false, false).getIntValue(); };
    return { read ("\nX="), read ("\nY="), read ("\nWIDTH="), read ("\nHEIGHT=") };
}
} // namespace

void User::waitFor (const std::string& description, const std::function<bool()>& condition)
{
    if (support::pumpUntil (condition, waitLimitMs))
        return;

    takePicture ("failure");
    throw std::runtime_error ("Waited in vain for " + description + ": see pictures/day-failure.png in the build");
}

juce::Point<int> User::waitFor (const Sought& sought, size_t index)
{
    // An index of 1 needs two matches, hence the strict comparison.
    waitFor (sought.description, [&] { return sight.findAll (sought).size() > index; });
    return sight.getCentre (*sight.findAll (sought)[index]);
}

juce::Point<int> User::fromDesign (juce::Point<int> point) const
{
    // Multiplying first matters in integers, as the ratio alone would be 0 below full size. At
    // half the design width, (244, 706) becomes (122, 353).
    return point * sight.getWidth() / EditorGeometry::width;
}

juce::Point<int> User::toScreen (juce::Point<int> point) const
{
    return window.getContentComponent()->localPointToGlobal (point);
}

void User::click (juce::Point<int> point)
{
    // A bare point can't be checked for being covered, as a Sought is, so any alert must be gone
    // first.
    waitFor ("the alert to close", [this] { return ! sight.isAlertOpen(); });
    clickAt (toScreen (point));
}

void User::click (const Sought& sought, size_t index)
{
    // The layout may move while the pointer travels.
    juce::Point<int> aim;

    // Ends when the target is still where the pointer was sent. If it went from 100 to 140
    // meanwhile, the next round aims at 140.
    do
    {
        aim = waitFor (sought, index);
        movePointer (toScreen (aim));
    } while (waitFor (sought, index) != aim);

    runXdotool ({ "click", "1" });
}

void User::drag (juce::Point<int> from, juce::Point<int> to)
{
    const auto start = toScreen (from);
    movePointer (start);
    runXdotool ({ "mousedown", "1" });

    // The plug-in gets to handle each step as a movement of its own. Multiplying before dividing
    // makes the last step end exactly on the target: a travel of -60 goes by -15, -30, -45 and
    // -60.
    for (int step = 1; step <= dragSteps; ++step)
        movePointer (start + (to - from) * step / dragSteps);

    runXdotool ({ "mouseup", "1" });
}

void User::typeInto (const Sought& field, const juce::String& text, size_t index)
{
    const auto holdsText = [&]
    {
        const auto fields = sight.findAll (field);
        return fields.size() > index && dynamic_cast<juce::TextEditor&> (*fields[index]).getText() == text;
    };

    waitFor (field, index);
    // The keys go to whatever has the focus, so the field must have it already. The wait below
    // requires the field to hold this text and nothing else.
    runXdotool ({ "type", text });
    waitFor ('"' + text.toStdString() + "\" in " + field.description, holdsText);
}

void User::press (const juce::String& keys)
{
    // One run for each key lets the plug-in handle it before the next is pressed.
    for (const auto& key : juce::StringArray::fromTokens (keys, false))
        runXdotool ({ "key", key });
}

void User::chooseFile (const juce::String& chooserTitle, const juce::String& fileName)
{
    // The chooser is a window of its own, outside the editor's components, so it is found by title
    // and not by a Sought.
    waitFor ("the file chooser", [&] { return ! findWindow (chooserTitle).isEmpty(); });

    const auto chooser = findWindow (chooserTitle);
    // Measured from the bottom edge: a chooser that ends at 500 is clicked at 436.
    clickAt ({ chooser.getCentreX(), chooser.getBottom() - chooserFieldAboveBottom });
    runXdotool ({ "type", fileName });
    press ("Return");

    waitFor ("the file chooser to close", [&] { return findWindow (chooserTitle).isEmpty(); });
}

void User::takePicture (const std::string& name)
{
    // No check depends on this pause: it only lets the picture be a finished one.
    constexpr int paintingMs = 300;
    support::pumpFor (paintingMs);

    const auto folder = support::getBuildFolder() / "pictures";
    create_directories (folder);
    EXPECT_TRUE (window.savePicture (juce::File ((folder / ("day-" + name + ".png")).c_str())));
}
