/*
 * Detects Wine through a function that its ntdll.dll exports.
 */
#include "support/Wine.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace support
{
bool isUnderWine()
{
#ifdef _WIN32
    // Every Windows process already has ntdll.dll loaded, so no LoadLibrary is needed.
    return GetProcAddress (GetModuleHandleW (L"ntdll.dll"), "wine_get_version") != nullptr;
#else
    return false;
#endif
}
} // namespace support
