#pragma once

#include <string>

/** A count as the tiles show it, always rounded down: "999", "1.9k", "10k", "1.2M", "12M". */
std::string formatCount (int count);

/** A longer text is cut after the last whole character within the limit, and gets "...". */
std::string shortenText (const std::string& text, size_t maxBytes);

/** Drops every line that is a caption without a value, and ends any other text with a newline. */
void removeEmptyDetailLines (std::string& text);

int countDetailLines (const std::string& text);

/** Calendar days from a date like "2025-12-01T12:00:00" to the local today, in decimal. Empty for any other text. */
std::string daysSinceRelease (const std::string& releaseDate);

/** "Prerelease", "Today", "1 day ago" and so on up to "30+ days ago". Empty for a text that is no date. */
std::string describeReleaseAge (const std::string& releaseDate);
