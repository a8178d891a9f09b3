#include "support/views/Display.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace support
{
namespace
{
using XId = unsigned long;
using XErrorHandler = int (*) (void* display, void* error);

/** A request about a window that has just gone ends the program, unless errors are ignored, as hosts do. */
void ignoreErrors (juce::DynamicLibrary& x11)
{
    const auto setErrorHandler =
        reinterpret_cast<XErrorHandler (*) (XErrorHandler)> (x11.getFunction ("XSetErrorHandler"));
    setErrorHandler ([] (void*, void*) { return 0; });
}

/** A second connection grabs the pointer, and asks for none of its events. */
void grabPointer (juce::DynamicLibrary& x11)
{
    const auto openDisplay = reinterpret_cast<void* (*) (const char*)> (x11.getFunction ("XOpenDisplay"));
    const auto getRootWindow = reinterpret_cast<XId (*) (void*)> (x11.getFunction ("XDefaultRootWindow"));
    const auto grab = reinterpret_cast<int (*) (void*, XId, int, unsigned, int, int, XId, XId, XId)> (
        x11.getFunction ("XGrabPointer"));

    constexpr int asynchronousMode = 1;
    static auto* const display = openDisplay (nullptr);

    if (display != nullptr)
        grab (display, getRootWindow (display), 0, 0, asynchronousMode, asynchronousMode, 0, 0, 0);
}
} // namespace

void prepareDisplay()
{
    static juce::DynamicLibrary x11;

    if (x11.getNativeHandle() != nullptr || ! x11.open ("libX11.so.6"))
        return;

    // JUCE uses the library first, as it sets it up for threads.
    juce::Desktop::getMousePosition();

    ignoreErrors (x11);
    grabPointer (x11);
}
} // namespace support
