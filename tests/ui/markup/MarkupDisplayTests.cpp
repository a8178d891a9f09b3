/*
 * Shows marked-up texts in a display inside a test window and checks block positions, colours,
 * link clicks, scrolling and broken input. The fixture doubles as the display's source of images
 * and records the links it opens, so no image file or browser is involved. Tests set a text, fetch
 * the resulting blocks by index and compare their bounds, pixels or recorded links.
 */
#include "platform/Opener.h"
#include "support/views/ViewTest.h"
#include "ui/markup/blocks/Block.h"

namespace
{
constexpr auto page = R"(# Terms
Plain, **bold**, *italic* and <c:red>red</c> text that is long enough to wrap around at the right edge of the column, twice over if need be.

## Lists
1. First
2. Second, with [a link](https://example.com)
  - Nested
INFO: Something to know
WARNING: Something to avoid
![logo](logo.png?200)
![lost](lost.png)
| Plan | Monthly share |
|------|-------|
| Basic | [see the rates](https://example.com/rates) |
| ![logo](logo.png?100) | 70 % |
)";

struct Markup : support::ViewTest, MarkupDisplay::FileSource
{
    Markup()
    {
        // The comma operator records the link and then returns true. The lambda holds this
        // fixture, so the destructor has to replace it before the fixture is gone.
        platform::setOpener ([this] (const std::string& link) { return opened.add (link), true; });
        display.getStyle().fileSource = this;
        display.setSize (640, 200);
        window.show (display);
    }

    ~Markup() override { platform::setOpener ({}); }

    std::unique_ptr<juce::Drawable> getDrawable (const juce::String& fileName) override
    {
        // At 400 by 100 the expected heights are easy to derive: drawn 200 wide the picture is 50
        // high. A name other than logo.png yields null, which plays the part of a lost file.
        juce::Image image (juce::Image::RGB, 400, 100, false);
        image.clear (image.getBounds(), juce::Colours::teal);
        return fileName == "logo.png" ? std::make_unique<juce::DrawableImage> (image) : nullptr;
    }

    juce::Component& getBlock (size_t index)
    {
        return *support::findChildren<MarkupDisplay::Block> (display).at (index);
    }
    int getContentHeight() { return display.getViewport().getViewedComponent()->getHeight(); }

    support::SilentProcessor processor;
    support::ViewWindow window { processor };
    MarkupDisplay display;
    juce::StringArray opened;
};

TEST_F (Markup, BlocksAreStackedAndPainted)
{
    // Without blocks 20 pixels remain above and 20 below. With the four blocks below, the last
    // ends at 125 + 50 = 175, and the same 20 give 195.
    EXPECT_EQ (getContentHeight(), 40);

    display.setMarkupString ("{{lost.png}}\n{{logo.png?200}}\nWARNING: a\n^{{logo.png?100}}|b|");
    EXPECT_EQ (getBlock (0).getBounds(), juce::Rectangle (20, 20, 600, 35));
    EXPECT_EQ (getBlock (1).getBounds(), juce::Rectangle (20, 45, 600, 65));
    EXPECT_EQ (getBlock (3).getBounds(), juce::Rectangle (0, 125, 640, 50));
    EXPECT_EQ (getContentHeight(), 195);

    EXPECT_EQ (support::getPixel (getBlock (2), 5, 5), 0xffffaa55);
    // The header cell opened by ^ ends between x 139 and 142, where the plain cell's colour takes
    // over.
    EXPECT_EQ (support::getPixel (getBlock (3), 139, 2), 0xff55ffff);
    EXPECT_EQ (support::getPixel (getBlock (3), 142, 2), 0xffaaaaaa);

    juce::StringPairArray colours;
    colours.set ("Default", "#123");
    display.setColours (colours);
    EXPECT_EQ (support::getPixel (getBlock (2), 5, 5), 0xff112233);
}

TEST_F (Markup, AClickOpensOnlyWebAndMailLinks)
{
    display.setMarkupString ("[[https://a.example]]\n[[me@example.com|mail]]\n[[file:///bin/sh]]\n"
                             "|{{logo.png?100}}|[[https://b.example|cell]]|");

    // Dragging must not count as a click: the first link is expected once, and that one comes from
    // the click below.
    support::drag (getBlock (0), { 25, 0 });

    for (size_t index = 0; index < 3; ++index)
        support::click (getBlock (index), juce::Point (10, 5));

    support::click (getBlock (3), juce::Point (30, 10));
    support::click (getBlock (3), juce::Point (150, 10));
    EXPECT_EQ (opened.joinIntoString (" "), "https://a.example mailto:me@example.com https://b.example");
}

TEST_F (Markup, ThePageScrollsOverAWideTableAndKeepsItsPlace)
{
    display.setMarkupString ("|" + juce::String::repeatedString ("wide ", 60) + "|\n"
                             + juce::String::repeatedString ("line\n", 60));
    // One turn of the wheel has to move both the page and the table's own viewport.
    support::turnWheel (getBlock (0), -0.2f);

    const auto position = display.getViewport().getViewPositionY();
    EXPECT_GT (position, 0);
    EXPECT_GT (support::findChild<juce::Viewport> (getBlock (0))->getViewPositionX(), 0);

    display.setSize (600, 220);
    EXPECT_NEAR (display.getViewport().getViewPositionY(), position, 1);
}

TEST_F (Markup, RandomAndCutInputIsShown)
{
    const juce::StringArray pieces {
        "[",   "]",  "[[",     "]]", "](",       ")",   "![",
        "{{",  "}}", "|",      "^",  "\n",       "\n",  "*",
        "_",   "<",  ">",      "# ", "- ",       "1. ", "<c#",
        "<c:", "?9", "INFO: ", "a ", "<http://", "\\",  juce::String::charToString (0x1f3b8)
    };
    const juce::String whole (page);
    // The fixed seed repeats the same 300 texts in each run, so a failure can be reproduced.
    juce::Random random (1);

    for (int round = 0; round < 300; ++round)
    {
        juce::String text;

        for (int count = 0; count < 40; ++count)
            text += pieces[random.nextInt (pieces.size())];

        display.setMarkupString (text);
        // The page is cut at a random place, which can fall inside a link, an image or a table
        // row.
        display.setMarkdownString (text + "\n" + whole.substring (0, random.nextInt (whole.length())));
        support::render (display, 0.25f);
        ASSERT_GT (getContentHeight(), 40);
    }

    display.setMarkupString (juce::String::repeatedString ("# ", 5000));
    EXPECT_GT (getContentHeight(), 40);
}

TEST_F (Markup, APageUsesEveryKindOfBlock)
{
    display.setFont (makeFont (getInterRegularTypeface(), 15.0f));
    display.setMarkdownString (page);
    // The height becomes that of the content, so the whole page is painted without scrolling.
    display.setSize (640, getContentHeight());

    // Two texts, three items, two notes, two images and one table make ten; the empty rest after
    // the last row is the eleventh.
    EXPECT_EQ (support::findChildren<MarkupDisplay::Block> (display).size(), 11u);
    support::renderToPng (display, "markup");
}
} // namespace
