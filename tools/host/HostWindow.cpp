#include "host/HostWindow.h"

#include "platform/Files.h"

namespace host
{
HostWindow::HostWindow (juce::AudioPluginInstance& plugin)
    : DocumentWindow (plugin.getName(), juce::Colours::black, minimiseButton | closeButton, false)
{
    if (juce::Desktop::getInstance().isHeadless())
        throw std::runtime_error ("There is no display");

    auto* editor = plugin.createEditorIfNeeded();

    if (editor == nullptr)
        throw std::runtime_error ("The plug-in has no editor");

    setUsingNativeTitleBar (true);
    setContentOwned (editor, true);
    setResizable (editor->isResizable(), false);
    centreWithSize (getWidth(), getHeight());
    addToDesktop();
    setVisible (true);
}

bool HostWindow::savePicture (const juce::File& file)
{
    // The editor paints into a window of its own, which only the system can read back.
    const auto window = juce::createSnapshotOfNativeWindow (getWindowHandle());
    juce::MemoryOutputStream png;

    // Freeing such a picture makes JUCE 7 read an unset flag, and at random send X a fatal request: keep it.
    if (window.isValid())
        window.getPixelData()->incReferenceCount();

    // Windows reads back the frame's size too, with the editor at its top left and black where the frame would be.
    const auto* editor = getContentComponent();
    const auto picture =
        window.isValid() && editor != nullptr
            ? window.getClippedImage (window.getBounds().getIntersection ({ editor->getWidth(), editor->getHeight() }))
            : window;

    return picture.isValid() && juce::PNGImageFormat().writeImageToStream (picture, png)
           && platform::replaceFile (platform::toPath (file.getFullPathName().toStdString()),
                                     { static_cast<const char*> (png.getData()), png.getDataSize() });
}

void HostWindow::closeButtonPressed()
{
    juce::MessageManager::getInstance()->stopDispatchLoop();
}
} // namespace host
