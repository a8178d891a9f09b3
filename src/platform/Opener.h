#pragma once

#include "platform/Path.h"

#include <functional>

namespace platform
{
/** Whether an address is http or https, with something after the scheme and no control character. */
bool isWebAddress (std::string_view address);

/** Opens an http, https or mailto link in the user's program for it; refuses any other. No shell sees the text. */
bool openLink (std::string_view address);

/** Opens an existing file or folder in the user's program for it. */
bool openFile (const Path& file);

/** Shows a file in the file manager; on Linux, opens the folder that holds it. */
bool revealFile (const Path& file);

/** Gets each link or absolute path that passed the checks, in place of the desktop. */
using Opener = std::function<bool (const std::string& target)>;

/** Replaces the desktop for the whole process; an empty function gives it back. */
void setOpener (Opener replacement);
} // namespace platform
