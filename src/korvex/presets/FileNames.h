#pragma once

#include "platform/Path.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <string>
#include <vector>

/** Cleans a name that the user typed for a program or a folder: no outer blanks, leading dots or characters that a
    file name cannot hold. The result may be empty. */
juce::String toLegalFileName (const juce::String& name);

/** The name itself unless it is taken, then "Name(2)", "Name(3)" and so on. A name that already ends in a bracketed
    number counts on from there. */
std::string findFreeName (const std::string& name, const std::function<bool (const std::string&)>& isTaken);

/** The names of a folder's direct children, in byte order; none if it cannot be listed. */
std::vector<std::string> listChildNames (const platform::Path& folder);

/** The names, without the extension, of the files that a folder holds with that extension (given without its dot). */
std::vector<std::string> listFileStems (const platform::Path& folder, const std::string& extension);

/** Whether anything has that path, even a broken link. */
bool existsOnDisk (const platform::Path& path);

/** Whether two paths lead to one file or folder, as names that differ only in case do on Windows. */
bool isSameOnDisk (const platform::Path& a, const platform::Path& b);
