#pragma once

// The system's headers, in the order that they need. For this folder's sources only.

#ifndef NOMINMAX
#define NOMINMAX
#endif

#include <windows.h>

#include <bcrypt.h>
#include <sddl.h>
#include <shellapi.h>
#include <shlobj.h>
