/*
 * Holds the pictures packed into Korvex.rsc to what the source code and the views ask of them.
 * Pictures are read from the archive as bytes, decoded, and then compared or counted pixel by
 * pixel. Values from the build's CMakeCache.txt lead one test to the source tree, whose picture
 * names it collects, and another to the font that the archive builder takes when it runs again.
 * GoogleTest makes a new fixture for each test, so each opens the archive afresh.
 */
#include "resources/BuiltArchive.h"

namespace
{
struct Artwork : testing::Test
{
    // Bytes that cannot be decoded, or the empty bytes of an unknown name, give a null image with
    // a width of 0, which the size test rejects.
    juce::Image loadImage (const juce::String& name)
    {
        const auto bytes = archive.read (name);
        return juce::ImageFileFormat::loadFrom (bytes.getData(), bytes.getSize());
    }

    BuiltArchive archive { "Korvex.rsc" };
};

juce::String getCacheValue (const juce::String& key)
{
    // A cache line reads KEY:TYPE=VALUE. The line break before the key and the colon after it keep
    // a longer key with the same start or end from matching. For the line FONT:FILEPATH=/a/b.ttf,
    // the key FONT gives /a/b.ttf; a missing key gives an empty string.
    const auto cache = getBuildFile ("CMakeCache.txt").loadFileAsString();
    const auto line = cache.fromFirstOccurrenceOf ("\n" + key + ":", false, false);
    return line.fromFirstOccurrenceOf ("=", false, false).upToFirstOccurrenceOf ("\n", false, false).trim();
}

/** Whole file names between quotes. Patterns, and the ends of names that the code puts together, are left out. */
juce::StringArray findPictureNames (const juce::String& source)
{
    juce::StringArray names;

    // Splitting at each quote also gives the code between the strings, which the tests for the
    // ending, the first letter and line breaks sift out. The slash drops paths: "Off.png" stays,
    // "icons/Off.png" does not.
    for (const auto& piece : juce::StringArray::fromTokens (source, "\"", {}))
        if ((piece.endsWith (".png") || piece.endsWith (".svg")) && juce::CharacterFunctions::isLetter (piece[0])
            && ! piece.containsAnyOf ("*/\n"))
            names.add (piece);

    return names;
}

bool haveSamePixels (const juce::Image& a, const juce::Image& b)
{
    // The walk covers the bounds of a alone, so both pictures need the same size.
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

int countPixels (const juce::Image& image, const std::function<bool (juce::Colour)>& matches)
{
    int count = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += matches (image.getPixelAt (x, y)) ? 1 : 0;

    return count;
}

bool isOpaque (juce::Colour colour)
{
    return colour.isOpaque();
}
} // namespace

TEST_F (Artwork, HoldsEveryPictureThatTheCodeNames)
{
    const auto sources = juce::File (getCacheValue ("CMAKE_HOME_DIRECTORY")).getChildFile ("src");
    const auto files = sources.findChildFiles (juce::File::findFiles, true, "*.cpp;*.h");
    // With no sources found, the loops below would pass without checking a name.
    ASSERT_FALSE (files.isEmpty());

    // A name's end is enough, for the sake of those that are put together, such as "Off.png".
    const auto held = archive.getNames().joinIntoString ("\n") + "\n";

    for (const auto& file : files)
        for (const auto& name : findPictureNames (file.loadFileAsString()))
            EXPECT_TRUE (held.contains (name + "\n")) << name << " in " << file.getFileName();
}

TEST_F (Artwork, PicturesHaveTheSizesAndFramesThatViewsExpect)
{
    const struct
    {
        const char* pattern;
        // Frames lie one below the other, so a file is frameHeight * frames high: 128 * 111 =
        // 14208 for the first knobs. The number of pictures has to match exactly, so adding one
        // under a pattern means changing its row.
        int pictures, width, frameHeight, frames;
    } groups[] = {
        { "Background Dark Mode *.png", 2, 1600, 952, 1 },
        { "Module*.png", 12, 488, 884, 1 },
        { "KnobModuleRow1.png;KnobModuleRow2.png;KnobModuleRow3.png", 3, 128, 128, 111 },
        { "KnobModuleRow4.png", 1, 112, 112, 111 },
        { "ButtonLock.png;ButtonRemove.png", 2, 120, 128, 2 },
        { "ButtonOnOff.png", 1, 100, 100, 2 },
        { "ButtonOnOffSmall.png;ButtonEQListen.png;ButtonEQOnOff.png;ButtonEQClose.png", 4, 64, 64, 2 },
        { "ButtonLink.png;Icon*Arrow.png;IconEQShape?.png", 10, 40, 40, 2 },
        { "Button??do.png;ButtonSaveHeader.png;ButtonSpectrumSettings.png", 4, 60, 60, 2 },
        { "ButtonRouting.png", 1, 100, 60, 2 },
        { "ButtonEQSelect.png", 1, 94, 94, 2 },
        { "ButtonPhaseInvert.png", 1, 48, 48, 2 },
        { "ButtonArrows.png", 1, 48, 24, 2 },
        { "Indicator*.png", 2, 20, 20, 1 },
        { "knobFader.png", 1, 160, 160, 1 },
        { "IconSidebar*.png", 14, 70, 70, 1 },
        { "* Icon 2.0.png", 3, 324, 324, 1 },
        { "LM_*_Filmstrip.png;Trash_Icon.png", 6, 60, 60, 2 },
        { "Assistant_Send_Filmstrip.png", 1, 56, 56, 2 },
        { "Assistant_Responding_Filmstrip.png", 1, 120, 80, 3 },
        { "AnimationLoading.png", 1, 96, 96, 24 },
    };

    for (const auto& group : groups)
    {
        const juce::WildcardFileFilter filter (group.pattern, {}, {});
        int found = 0;

        for (const auto& name : archive.getNames())
        {
            // The filter looks at the file name alone, so this path need not exist on disk.
            if (! filter.isFileSuitable (getBuildFile (name)))
                continue;

            SCOPED_TRACE (name);
            ++found;

            const auto image = loadImage (name);
            // A wrong size ends the test here, before frames are cut at the wrong places.
            ASSERT_EQ (image.getWidth(), group.width);
            ASSERT_EQ (image.getHeight(), group.frameHeight * group.frames);

            const auto frame = [&] (int index) {
                return image.getClippedImage ({ 0, index * group.frameHeight, group.width, group.frameHeight });
            };

            EXPECT_GT (countPixels (frame (0), isOpaque), 0);

            // Only neighbouring frames are compared, which is enough to catch a strip that stands
            // still for a step.
            for (int index = 1; index < group.frames; ++index)
                EXPECT_FALSE (haveSamePixels (frame (index - 1), frame (index))) << "frame " << index;
        }

        EXPECT_EQ (found, group.pictures) << group.pattern;
    }
}

TEST_F (Artwork, ModuleBackgroundsAreOpaqueAndTheColourPairMatches)
{
    const auto limiter = loadImage ("ModuleLimiterDark.png");
    EXPECT_EQ (countPixels (limiter, isOpaque), limiter.getWidth() * limiter.getHeight());
    EXPECT_TRUE (haveSamePixels (loadImage ("ModuleColorDark.png"), loadImage ("ModuleColorTracer.png")));
}

TEST_F (Artwork, ReplacingBlackRecoloursAWholeIcon)
{
    for (const auto& name : archive.getNames())
    {
        if (! name.endsWith (".svg"))
            continue;

        SCOPED_TRACE (name);
        const auto bytes = archive.read (name);
        const auto drawable = juce::Drawable::createFromImageData (bytes.getData(), bytes.getSize());
        ASSERT_NE (drawable, nullptr);

        // The placeholder is drawn as it is, so it has to be light already.
        if (name != "Artist Pack Icon.svg")
            drawable->replaceColour (juce::Colours::black, juce::Colours::white);

        // The image starts out transparent, so what the icon leaves bare counts neither as opaque
        // nor as dark.
        juce::Image image (juce::Image::ARGB, 64, 64, true);
        juce::Graphics g (image);
        drawable->drawWithin (g, image.getBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);

        EXPECT_GT (countPixels (image, isOpaque), 100);
        // replaceColour swaps exact matches, so a part drawn in another dark shade stays dark and
        // is counted here.
        EXPECT_EQ (countPixels (image, [] (auto pixel) { return pixel.isOpaque() && pixel.getBrightness() < 0.5f; }),
                   0);
    }
}

TEST_F (Artwork, TheBuilderGivesTheSameBytesEveryTime)
{
    const support::ScratchFolder folder;

    for (const juce::String name : { "Korvex.rsc", "Delay.rsc", "Reverb.rsc" })
    {
        const juce::File again (juce::String (platform::toUtf8 (folder / name.toStdString())));

        juce::ChildProcess builder;
        ASSERT_TRUE (
            builder.start (juce::StringArray { getBuildFile ("bin/resource_builder").getFullPathName(),
                                               again.getFullPathName(), getCacheValue ("KORVEX_CAPTION_FONT") }));
        // Reading to the end of the output waits for the builder, so the comparison sees a
        // finished file.
        const auto output = builder.readAllProcessOutput();
        EXPECT_TRUE (again.hasIdenticalContentTo (getBuildFile ("resources/" + name))) << name << ' ' << output;
    }
}
