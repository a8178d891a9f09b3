/*
 * Checks an image that keeps scaled copies of itself, and a shared store of named pictures and
 * recoloured icons. The tests often compare the identity of the returned objects, which tells a
 * reused copy from a new one that merely looks the same.
 */
#include "ui/look/images/CustomImageCache.h"

#include "support/views/Rendering.h"

#include <gtest/gtest.h>

namespace
{
juce::Image makeStripes()
{
    juce::Image image (juce::Image::ARGB, 40, 80, false);
    image.clear ({ 0, 0, 40, 40 }, juce::Colours::red);
    image.clear ({ 0, 40, 40, 40 }, juce::Colours::blue);
    return image;
}

struct LogRecorder : juce::Logger
{
    LogRecorder() { setCurrentLogger (this); }
    // The current logger is a global pointer, so it has to be reset before the recorder is gone.
    ~LogRecorder() override { setCurrentLogger (nullptr); }
    void logMessage (const juce::String& message) override { lines.add (message); }

    juce::StringArray lines;
};
} // namespace

TEST (CachedResampledImage, WorksOutAMissingSide)
{
    const CachedResampledImage image (makeStripes());

    EXPECT_EQ (image.getResampled (0, 0), image.getImage());
    // The missing side keeps the 40 by 80 proportions: 20 high gives 40 * 20 / 80 = 10 wide.
    EXPECT_EQ (image.getResampled (0, 20).getWidth(), 10);
    EXPECT_EQ (image.getResampled (30, 0).getHeight(), 60);
    EXPECT_FALSE (CachedResampledImage ({}).getResampled (10, 10).isValid());
}

TEST (CachedResampledImage, KeepsOnlyTheSizesUsedLast)
{
    const CachedResampledImage image (makeStripes());
    const auto abandoned = image.getResampled (7, 7);
    const auto inUse = image.getResampled (8, 8);

    for (int size = 9; size < 30; ++size)
    {
        image.getResampled (size, size);
        // Images are equal when they share their pixels, so this means the cached copy came back.
        // Repeated use keeps 8 by 8 while 21 newer sizes push out 7 by 7, whose last reference is
        // then the test's own.
        EXPECT_EQ (image.getResampled (8, 8), inUse);
    }

    EXPECT_EQ (abandoned.getReferenceCount(), 1);
}

TEST (CachedResampledImage, DrawsARegionAtDeviceResolutionWithoutItsNeighbours)
{
    const CachedResampledImage image (makeStripes());
    juce::Image target (juce::Image::ARGB, 100, 100, true);

    {
        juce::Graphics g (target);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        // Doubled by the transform, the target covers 50 by 50 pixels from (10, 10), all blue with
        // no red blended in at the edge. The two empty targets below draw nothing.
        image.drawRegion (g, { 0, 40, 40, 40 }, { 5, 5, 25, 25 });
        image.drawWhole (g, { 40, 40, 0, 0 });
        image.drawWhole (g, { 40, 0, 0, 10 });
    }

    EXPECT_EQ (support::countPixels (target.getClippedImage ({ 10, 10, 50, 50 }), juce::Colours::blue), 50 * 50);
    EXPECT_EQ (support::countPixels (target, juce::Colours::transparentBlack), 100 * 100 - 50 * 50);
}

TEST (CustomImageCache, GivesAPlaceholderAndOneLogLineForAMissingPicture)
{
    // The cache keeps its placeholder for the rest of the process: another run of this test asks for another name.
    static int runs = 0;
    const auto missing = "NoSuchPicture" + std::to_string (++runs) + ".png";
    const LogRecorder log;

    EXPECT_TRUE (CustomImageCache::getImage (missing)->isValid());
    EXPECT_EQ (CustomImageCache::findImage (missing), nullptr);
    // Both lookups together log one line; the count is taken before the missing icon is requested.
    EXPECT_EQ (log.lines.size(), 1);
    EXPECT_EQ (CustomImageCache::getRecolouredDrawable ("NoSuchIcon.svg", juce::Colours::black, juce::Colours::red),
               nullptr);
}

TEST (CustomImageCache, SharesPicturesAndKeepsOneCopyOfAnIconForEachColour)
{
    // Checked first, because two null pointers would pass the comparison below.
    ASSERT_NE (CustomImageCache::findImage ("ButtonLock.png"), nullptr);
    EXPECT_EQ (CustomImageCache::getImage ("ButtonLock.png"), CustomImageCache::findImage ("ButtonLock.png"));

    for (const auto colour : { juce::Colours::red, juce::Colours::blue })
    {
        const auto* icon = CustomImageCache::getRecolouredDrawable ("IconSearch.svg", juce::Colours::black, colour);
        ASSERT_NE (icon, nullptr);
        EXPECT_EQ (icon, CustomImageCache::getRecolouredDrawable ("IconSearch.svg", juce::Colours::black, colour));

        juce::Image image (juce::Image::ARGB, 64, 64, true);
        juce::Graphics g (image);
        icon->drawWithin (g, image.getBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
        EXPECT_GT (support::countPixels (image, colour), 50);
    }
}
