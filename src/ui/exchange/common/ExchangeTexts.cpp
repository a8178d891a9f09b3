#include "ui/exchange/common/ExchangeTexts.h"

#include "halden/core/Text.h"
#include "lumen/support/LumenClock.h"

#include <juce_core/juce_core.h>

#include <chrono>
#include <optional>

namespace
{
constexpr int thousand = 1'000;
constexpr int million = 1'000'000;
constexpr int oldestAgeShown = 30;

bool isContinuationByte (char byte)
{
    return (static_cast<unsigned char> (byte) & 0xc0) == 0x80;
}

std::chrono::year_month_day makeDate (int year, int month, int day)
{
    return std::chrono::year (year) / month / day;
}

std::optional<std::chrono::sys_days> parseDate (const std::string& text)
{
    constexpr std::string_view pattern = "0000-00-00T00:00:00";
    const auto fits = [] (char wanted, char found)
    { return wanted == '0' ? found >= '0' && found <= '9' : found == wanted; };

    if (! std::ranges::equal (pattern, text.substr (0, pattern.size()), fits))
        return std::nullopt;

    const auto date =
        makeDate (std::stoi (text.substr (0, 4)), std::stoi (text.substr (5, 2)), std::stoi (text.substr (8, 2)));

    return date.ok() ? std::optional (std::chrono::sys_days (date)) : std::nullopt;
}
} // namespace

std::string formatCount (int count)
{
    if (count < thousand)
        return std::to_string (count);

    const int unit = count < million ? thousand : million;
    auto text = std::to_string (count / unit);

    if (count < 10 * unit)
        text += "." + std::to_string (count % unit / (unit / 10));

    return text + (unit == thousand ? "k" : "M");
}

std::string shortenText (const std::string& text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;

    auto length = maxBytes;

    while (length > 0 && isContinuationByte (text[length]))
        --length;

    return text.substr (0, length) + "...";
}

void removeEmptyDetailLines (std::string& text)
{
    auto lines = Halden::splitText (text, '\n');

    if (lines.back().empty())
        lines.pop_back();

    text.clear();

    for (const auto& line : lines)
        if (! line.ends_with (": "))
            text += line + '\n';
}

int countDetailLines (const std::string& text)
{
    auto body = std::string_view (text);

    if (body.ends_with ('\n'))
        body.remove_suffix (1);

    const bool lastLineHasText = ! body.empty() && ! body.ends_with ('\n');
    return (int) std::ranges::count (body, '\n') + (lastLineHasText ? 1 : 0);
}

std::string daysSinceRelease (const std::string& releaseDate)
{
    const auto released = parseDate (releaseDate);

    if (! released)
        return {};

    const juce::Time now (LumenClock::getWallTimeMs());
    const std::chrono::sys_days today (makeDate (now.getYear(), now.getMonth() + 1, now.getDayOfMonth()));
    return std::to_string ((today - *released).count());
}

std::string describeReleaseAge (const std::string& releaseDate)
{
    const auto dayText = daysSinceRelease (releaseDate);

    if (dayText.empty())
        return {};

    const int days = std::stoi (dayText);

    if (days < 0)
        return "Prerelease";

    if (days == 0)
        return "Today";

    if (days > oldestAgeShown)
        return std::to_string (oldestAgeShown) + "+ days ago";

    return dayText + (days == 1 ? " day ago" : " days ago");
}
