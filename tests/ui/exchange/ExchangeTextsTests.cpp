/*
 * Runs tables of inputs and expected results through the exchange's text functions and its page
 * navigator. The text cases compare return values, or a text changed in place, and need no window.
 * The age case pins the shared clock and has to release it at its end. The navigator case calls
 * the buttons' handlers directly and collects the pages they report.
 */
#include "ui/exchange/common/ExchangeTexts.h"

#include "lumen/support/LumenClock.h"
#include "support/views/ViewTest.h"
#include "ui/exchange/items/ItemDownload.h"
#include "ui/exchange/lists/PageNavigator.h"

TEST (ExchangeTexts, CountsAreRoundedDown)
{
    // Digits are cut off, not rounded: 1999 gives 1.9k and 999999 stays 999k. From ten of a unit
    // upwards the decimal goes too, so 10500 gives 10k.
    const std::pair<int, const char*> cases[] = { { 0, "0" },          { 999, "999" },     { 1000, "1.0k" },
                                                  { 1999, "1.9k" },    { 10500, "10k" },   { 999999, "999k" },
                                                  { 1250000, "1.2M" }, { 12345678, "12M" } };
    for (const auto& [count, text] : cases)
        EXPECT_EQ (formatCount (count), text);
}

TEST (ExchangeTexts, ALongTextIsCutBetweenCharacters)
{
    EXPECT_EQ (shortenText ("abcd", 4), "abcd");
    EXPECT_EQ (shortenText ("abcde", 4), "abcd...");
    // A cut after 4 bytes would split the two-byte last character, so the whole character goes.
    EXPECT_EQ (shortenText ("abc\xc3\xa9", 4), "abc...");
}

TEST (ExchangeTexts, CaptionsWithoutValuesAreDropped)
{
    const std::tuple<std::string, const char*, int> cases[] = {
        { "", "", 0 }, { "A: \nB: ", "", 0 }, { "A: 1\nB: \nC: 3", "A: 1\nC: 3\n", 2 }, { "A: 1\n", "A: 1\n", 1 }
    };
    // Taken by value, because the text is cleaned in place.
    for (auto [text, cleaned, numLines] : cases)
    {
        removeEmptyDetailLines (text);
        EXPECT_EQ (text, cleaned);
        EXPECT_EQ (countDetailLines (text), numLines);
    }
}

TEST (ExchangeTexts, AgesCountCalendarDays)
{
    LumenClock::setFixedTime (juce::Time (2026, 2, 31, 6, 0).toMilliseconds()); // 31 March, local time

    // Whole days count, not hours: 23:59 on the 30th is barely six hours back, yet a day ago. 1
    // March is 30 days back and 28 February 31, which gives the open-ended text. An impossible
    // date gives an empty text.
    const std::pair<const char*, const char*> cases[] = {
        { "2026-04-01T00:00:00", "Prerelease" },
        { "2026-03-31T23:00:00", "Today" },
        { "2026-03-30T23:59:00", "1 day ago" },
        { "2026-03-01T12:00:00.5Z", "30 days ago" },
        { "2026-02-28T12:00:00", "30+ days ago" },
        { "2026-02-30T12:00:00", "" },
        { "soon", "" },
        { "", "" },
    };

    for (const auto& [date, age] : cases)
        EXPECT_EQ (describeReleaseAge (date), age) << date;

    LumenClock::setFixedTime (std::nullopt);
}

TEST (ExchangeTexts, LibraryNamesCannotLeaveTheirFolder)
{
    const std::pair<const char*, const char*> cases[] = { { "Keys. ", "Keys." }, { "..x", "x" }, { "../../x", "x" },
                                                          { "a\nb\\c", "abc" },  { "...", "" },  { "  ", "" } };
    for (const auto& [name, cleaned] : cases)
        EXPECT_EQ (cleanLibraryName (name), cleaned);
}

TEST (PageNavigator, ShowsBothEndsAndTheNeighboursOfTheCurrentPage)
{
    // Current page, page count, shown texts, then the pages reported by clicking from left to
    // right. The dots lead halfway into their gap, rounded down: between 3 and 8 to page 5.
    const std::tuple<int, int, const char*, const char*> cases[] = {
        { 1, 0, "< >", "" },
        { 1, 10, "< 1 2 3 ... 8 9 10 >", "2 3 5 8 9 10 2" },
        { 6, 12, "< 1 2 3 ... 5 6 7 ... 10 11 12 >", "5 1 2 3 4 5 7 8 10 11 12 7" },
    };

    for (const auto& [current, total, texts, targets] : cases)
    {
        juce::StringArray chosen;
        PageNavigator navigator ([&] (int page) { chosen.add (juce::String (page)); }, "Pages");
        navigator.setNewPageValues (current, total);

        // The current page has no handler, nor has an arrow with nowhere to go.
        for (auto* button : support::findChildren<juce::Button> (navigator))
            if (button->onClick)
                button->onClick();

        EXPECT_EQ (support::getShownTexts (navigator).joinIntoString (" "), texts);
        EXPECT_EQ (chosen.joinIntoString (" "), targets);
    }
}
