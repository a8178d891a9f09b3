#pragma once

#include <string>

/** The key of the trace files: the build's KORVEX_FILE_KEY setting. */
std::string getProgramFileKey();
