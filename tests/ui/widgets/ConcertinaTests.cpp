/*
 * Tests how a stack of panels shares its height and how its headers respond. The size arithmetic
 * is checked on plain numbers first; the other tests click headers in a shown stack, where heights
 * may take a while to settle and are therefore polled while messages run.
 */
#include "ui/widgets/concertina/CustomConcertinaPanel.h"

#include "ui/widgets/Fixtures.h"

using namespace support;

namespace
{
struct Concertina : WindowTest
{
    Concertina()
    {
        stack.setSize (196, 300);
        window->show (stack);
    }

    // A panel's parent is the holder that also contains its header, so a click near the holder's
    // top lands on the header.
    juce::Component& getHolder (int index) const { return *stack.getPanelComponent (index)->getParentComponent(); }

    bool settlesAt (std::vector<int> heights) const
    {
        return pumpUntil (
            [&]
            {
                for (int index = 0; index < stack.getNumPanels(); ++index)
                    if (getHolder (index).getHeight() != heights[(size_t) index])
                        return false;

                return true;
            });
    }

    CustomConcertinaPanel stack;
};
} // namespace

TEST (ConcertinaSizes, ShareRoomAmongOpenPanelsAndShrinkFromTheBottom)
{
    // Each pair is a size and its minimum, 100 in all. For 121, the 21 spare pixels go to the two
    // open panels as 11 and 10. For 70, the third panel gives up 20 down to its minimum, then the
    // first gives 10. For 5, every panel stops at its minimum, although that adds up to 40.
    const ConcertinaSizes sizes { { { 50, 10 }, { 10, 10 }, { 30, 10 }, { 10, 10 } } };
    const std::pair<int, std::vector<int>> cases[] { { 121, { 61, 10, 40, 10 } },
                                                     { 70, { 40, 10, 10, 10 } },
                                                     { 5, { 10, 10, 10, 10 } } };

    for (const auto& [total, expected] : cases)
    {
        std::vector<int> fitted;

        for (const auto& panel : sizes.fittedInto (total).panels)
            fitted.push_back (panel.size);

        EXPECT_EQ (fitted, expected);
    }
}

TEST_F (Concertina, AClickOpensOnePanelAndAnotherClosesIt)
{
    for (int index = 0; index < 3; ++index)
        stack.setPanelHeaderSize (stack.addPanel (std::make_unique<juce::Component>()), 30);

    // The top is 10 + 2 * (30 + 10), as each holder has a gap of 10 above it. The height is what
    // two closed headers leave of 300.
    EXPECT_EQ (getHolder (2).getBounds(), juce::Rectangle (0, 90, 196, 240));

    click (getHolder (0), juce::Point (5, 5));
    EXPECT_TRUE (settlesAt ({ 240, 30, 30 }));
    click (getHolder (0), juce::Point (5, 5));
    // Closing the open panel hands its room to the last one, so one panel is still open.
    EXPECT_TRUE (settlesAt ({ 30, 30, 240 }));
}

TEST_F (Concertina, EntriesWithCallbacksRunThemAndShowHoverAndSelection)
{
    juce::String calls;
    const auto icons = makeNumberedStrip (1, 35);

    for (auto* content : { &stack.addPanel ([&] { calls << "a"; }, [&] { calls << "A"; }),
                           &stack.addPanel ([&] { calls << "b"; }, {}) })
    {
        stack.setCustomPanelHeader (*content, std::make_unique<PresetConcertinaPanelHeader> (&icons, &icons, "Entry"));
        stack.setPanelHeaderSize (*content, 35);
    }

    // Entry 0 runs its plain callback and then its shift callback. Entry 1 has no shift callback
    // and falls back to the plain one, hence "aAbb".
    for (const int index : { 0, 1 })
        for (const int keys : { 0, (int) juce::ModifierKeys::shiftModifier })
            click (*stack.getPanelHeader (index), {}, leftButton | keys);

    EXPECT_EQ (calls, "aAbb");
    // The last click left the pointer on entry 1.
    EXPECT_FALSE (stack.getPanelHeader (0)->isHovered());
    EXPECT_TRUE (stack.getPanelHeader (1)->isHovered());
    EXPECT_EQ (stack.getPanelHeader (2), nullptr);

    stack.getPanelHeader (0)->setSelected (true);
    EXPECT_GT (countPixels (render (*stack.getPanelHeader (0), 2.0f), juce::Colour (0xfffd9536)), 0);
}
