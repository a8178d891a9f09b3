#include "ui/widgets/dialogs/FileDialog.h"

namespace
{
FileDialog::Chooser& getReplacement()
{
    static FileDialog::Chooser replacement;
    return replacement;
}
} // namespace

void FileDialog::setChooser (Chooser replacement)
{
    getReplacement() = std::move (replacement);
}

void FileDialog::chooseFileToOpen (const Request& request, std::function<void (const juce::File&)> onChosen)
{
    const auto deliver = [self = juce::WeakReference<FileDialog> (this), onChosen] (const juce::File& file)
    {
        if (self != nullptr && file != juce::File() && onChosen)
            onChosen (file);
    };

    if (const auto& replacement = getReplacement())
    {
        juce::MessageManager::callAsync ([deliver, file = replacement (request)] { deliver (file); });
        return;
    }

    // Left to itself, the dialog would start in the host's working folder.
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto start = request.startLocation == juce::File() ? home : request.startLocation;

    systemChooser = std::make_unique<juce::FileChooser> (request.title, start, request.patterns);
    systemChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                                [deliver] (const juce::FileChooser& chooser) { deliver (chooser.getResult()); });
}
