/*
 * Takes a profile picture from file choice through cropping and JPEG encoding to upload. Each step
 * is a separate function, and the caller carries the result from one to the next. Choosing and
 * uploading report through callbacks, while encoding returns its bytes directly.
 */
#include "ui/exchange/profiles/ProfileChanges.h"

#include "halden/juce_ext/graphics/PictureDecoding.h"
#include "ui/exchange/common/ExchangeRequests.h"

void chooseProfilePicture (FileDialog& dialog, std::function<void (std::unique_ptr<CachedResampledImage>)> onChosen)
{
    const auto cropToSquare = [onChosen = std::move (onChosen)] (const juce::File& file)
    {
        const auto picture = Halden::juce_ext::loadPicture (file);

        if (! picture.isValid())
            return;

        // A picture of 400 by 300 gives a square of 300 that starts 50 pixels from the left.
        const int side = std::min (picture.getWidth(), picture.getHeight());
        const auto square = picture.getClippedImage (picture.getBounds().withSizeKeepingCentre (side, side));
        // A clipped image still refers to the pixels of the whole picture. The copy holds just the
        // square, so the rest can be freed.
        onChosen (std::make_unique<CachedResampledImage> (square.createCopy()));
    };

    const auto pictures = juce::File::getSpecialLocation (juce::File::userPicturesDirectory);

    dialog.chooseFileToOpen (
        { "Choose Profile Image", pictures.isDirectory() ? pictures : juce::File(), "*.png;*.jpg;*.jpeg" },
        cropToSquare);
}

juce::MemoryBlock encodeProfilePicture (const CachedResampledImage& picture, int side)
{
    juce::MemoryOutputStream stream;
    juce::JPEGImageFormat().writeImageToStream (picture.getResampled (side, side), stream);
    return stream.getMemoryBlock();
}

void uploadProfileChanges (LumenManager& manager, juce::Component& view, LumenProfileUpdate update,
                           std::function<void (bool)> onFinished)
{
    auto& editor = getAlertParent (view);

    const auto job = [update = std::move (update)] (const LumenClient& client)
    {
        int statusCode = 0;
        return client.uploadProfilePicture (update, statusCode);
    };

    // Captures the editor and not the view, which may close during the upload. The error is shown
    // before onFinished hears of it, and onFinished may be empty.
    const auto onReply = [&editor, onFinished = std::move (onFinished)] (const juce::String& errorText)
    {
        if (errorText.isNotEmpty())
            showRequestError (editor, errorText);

        if (onFinished)
            onFinished (errorText.isEmpty());
    };

    runExchangeRequest (manager, editor, "Uploading", job, onReply);
}
