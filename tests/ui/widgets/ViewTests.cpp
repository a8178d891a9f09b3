/*
 * Checks how editor views place, scale and refresh their child components, both through the
 * editor's resize helper and through the auto-scaling mixin. Design sizes are given first and the
 * actual size afterwards; the ratio of the two, or a scale set directly, yields the bounds that
 * are compared. Small view classes override the virtual hooks to count or record the calls that
 * reach them.
 */
#include "ui/widgets/view/AudioApplicationEditor.h"
#include "ui/widgets/view/AutoScaling.h"

#include "ui/widgets/Fixtures.h"

namespace
{
using Views = WindowTest;
using Bounds = juce::Rectangle<int>;

struct CountingView : Halden::juce_ext::AudioApplicationEditor
{
    explicit CountingView (juce::AudioProcessor& owner) : AudioApplicationEditor (owner, "View")
    {
        // Makes refreshView() run on every fourth tick instead of each one.
        refreshDivisor = 4;
        // The children get their full sizes before any scaling; these are what later layouts scale
        // from.
        centred.setSize (229, 415);
        cornered->setSize (100, 50);
        setDesignSize (1600, 952);
    }

    void layoutComponents() override
    {
        getResizeHelper().setScaledBounds (centred, 400, 600);

        // A test deletes this child between two layouts, so it may be null here.
        if (cornered != nullptr)
            getResizeHelper().setScaledBoundsXY (*cornered, 204, 71);
    }

    void tickView() override { ++ticks; }
    void refreshView() override { ++refreshes; }

    juce::Component centred;
    std::unique_ptr<juce::Component> cornered = std::make_unique<juce::Component>();
    int ticks = 0, refreshes = 0;
};
} // namespace

// A view that takes over how its controls are added, or its design size, is reached from wherever it is known as a
// view, and by the forms that forward to the one it takes over.
TEST_F (Views, TakeOverHowTheirControlsAreAddedAndTheirDesignSize)
{
    struct Recording : Halden::juce_ext::AudioApplicationEditor
    {
        explicit Recording (juce::AudioProcessor& owner) : AudioApplicationEditor (owner, "Recording") {}

        // The overrides record the call and add nothing, so a child found afterwards would mean
        // that the base version ran.
        void addComboBoxWithListener (juce::ComboBox*, int) override { calls.push_back ("box"); }
        void addButtonWithListener (juce::Button&, int) override { calls.push_back ("button"); }
        void addSliderWithListener (juce::Slider*, int) override { calls.push_back ("slider"); }
        void addButtonWithAttachment (juce::Button*, int index, int) override { record ("button", index); }
        void addSliderWithAttachment (juce::Slider*, int index, int) override { record ("slider", index); }
        void setDesignSize (int width, int) override { record ("design", width); }

        void record (const std::string& what, int number) { calls.push_back (what + " " + std::to_string (number)); }

        std::vector<std::string> calls;
    };

    Recording recording (processor);
    // Called through the base type, because the overrides hide the base's other overloads and
    // default arguments from the derived name.
    Halden::juce_ext::AudioApplicationEditor& view = recording;
    juce::ComboBox box;
    juce::TextButton button;
    juce::Slider slider;

    view.addComboBoxWithListener (&box);
    view.addButtonWithListener (button);
    view.addSliderWithListener (&slider);
    view.addButtonWithAttachment (button, 3);
    view.addSliderWithAttachment (slider, 5);
    view.setDesignSize (640, 480);

    EXPECT_EQ (recording.calls,
               (std::vector<std::string> { "box", "button", "slider", "button 3", "slider 5", "design 640" }));
    EXPECT_EQ (recording.getNumChildComponents(), 0);
}

TEST_F (Views, ScaleTheirChildrenFromTheFirstDesignSizeWithoutDrift)
{
    CountingView view (processor);
    // Has no effect, since the constructor has already set 1600 by 952: the next size, 800 by 476,
    // is exactly half of that.
    view.setDesignSize (900, 720);
    view.setSize (800, 476);

    // Half of 229 by 415 is 114.5 by 207.5, which becomes 114 by 208. The centre falls on 200,
    // 300, so the corner is at 200 - 57 = 143 and 300 - 104 = 196.
    EXPECT_EQ (view.centred.getBounds(), Bounds (143, 196, 114, 208));
    EXPECT_EQ (view.cornered->getBounds(), Bounds (102, 35, 50, 25));

    view.cornered.reset();
    view.setSize (1600, 952);
    // Scaling the last bounds back up would give 228 by 416; the exact size shows that the full
    // size is the one scaled.
    EXPECT_EQ (view.centred.getLocalBounds(), Bounds (229, 415));

    view.getResizeHelper().setChildDesignSize (view.centred, 300, 100);
    view.setSize (800, 476);
    EXPECT_EQ (view.centred.getLocalBounds(), Bounds (150, 50));
}

TEST_F (Views, TickOnlyWhileShowingAndRefreshOnEveryFourthTick)
{
    CountingView view (processor);
    const auto tick = [&] (int times)
    {
        while (times-- > 0)
            CountingView::tickChild (view);
    };

    // Ticks given before the view is on screen must not count.
    tick (3);
    window->show (view);
    tick (10);
    EXPECT_EQ (view.ticks, 10);
    // Ten ticks hold two full groups of four, and one more refresh is expected besides.
    EXPECT_EQ (view.refreshes, 1 + 2);

    window->setVisible (false);
    tick (10);
    EXPECT_EQ (view.ticks, 10);
}

TEST_F (Views, AutoScalingTruncatesAndPassesItsScaleOn)
{
    AutoScalingMixin<juce::Component> parent, scalingChild;
    juce::Component plainChild;
    parent.setScale (0.75);
    scalingChild.setDesignSize (900, 720);

    parent.placeScaled (scalingChild, 800, 476);
    // 900 by 720 at 0.75 is 675 by 540, centred on 600, 357. Half of 675 is cut to 337, which puts
    // the left edge at 263.
    EXPECT_EQ (scalingChild.getBounds(), Bounds (263, 87, 675, 540));
    EXPECT_EQ (scalingChild.getScale(), 0.75);

    parent.setScaledChildBounds (scalingChild, 10, 21, 101, 50);
    // Each value is cut, not rounded: 7.5 to 7, 15.75 to 15, 75.75 to 75 and 37.5 to 37.
    EXPECT_EQ (scalingChild.getBounds(), Bounds (7, 15, 75, 37));
    // The child keeps the unscaled width as its new design width.
    EXPECT_EQ (scalingChild.getDesignWidth(), 101);

    parent.setChildSize (plainChild, 229, 415);
    parent.setChildPosition (plainChild, 5, 9);
    EXPECT_EQ (plainChild.getBounds(), Bounds (3, 6, 171, 311));
}
