#pragma once

#include "support/ScratchHome.h"

inline platform::Path getBuiltVst3()
{
    return support::getBuildFolder() / "plugins" / "VST3" / "Quillon Korvex.vst3";
}

inline platform::Path getBuiltVst2()
{
    return support::getBuildFolder() / "plugins" / "VST" / "libQuillon Korvex.so";
}
