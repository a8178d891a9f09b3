#pragma once

namespace support
{
/** Makes a virtual display without a window manager fit for windows, and keeps its own pointer events from them, so
    that they get only the tests'. ViewTest and showOnDesktop call it; later calls do nothing. */
void prepareDisplay();
} // namespace support
