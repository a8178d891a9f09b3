/*
 * Composes the paths of the built plug-ins below the build folder, without checking that anything
 * exists there. The VST3 is a bundle folder, and its library's path continues from it by system:
 * Windows, or else Linux.
 */
#pragma once

#include "platform/SharedLibrary.h"
#include "platform/System.h"
#include "support/ScratchHome.h"

inline platform::Path getBuiltVst3()
{
    return support::getBuildFolder() / "plugins" / "VST3" / "Quillon Korvex.vst3";
}

/** The library in the VST3 bundle, which a host loads. */
inline platform::Path getBuiltVst3Library()
{
    if (platform::thisSystem == platform::System::windows)
        return getBuiltVst3() / "Contents" / "x86_64-win" / "Quillon Korvex.vst3";

    return getBuiltVst3() / "Contents" / "x86_64-linux" / "Quillon Korvex.so";
}

inline platform::Path getBuiltVst2()
{
    return support::getBuildFolder() / "plugins" / "VST" / platform::SharedLibrary::getFileName ("Quillon Korvex");
}
