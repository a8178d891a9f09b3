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
        refreshDivisor = 4;
        centred.setSize (229, 415);
        cornered->setSize (100, 50);
        setDesignSize (1600, 952);
    }

    void layoutComponents() override
    {
        getResizeHelper().setScaledBounds (centred, 400, 600);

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

TEST_F (Views, ScaleTheirChildrenFromTheFirstDesignSizeWithoutDrift)
{
    CountingView view (processor);
    view.setDesignSize (900, 720);
    view.setSize (800, 476);

    EXPECT_EQ (view.centred.getBounds(), Bounds (143, 196, 114, 208));
    EXPECT_EQ (view.cornered->getBounds(), Bounds (102, 35, 50, 25));

    view.cornered.reset();
    view.setSize (1600, 952);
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

    tick (3);
    window->show (view);
    tick (10);
    EXPECT_EQ (view.ticks, 10);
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
    EXPECT_EQ (scalingChild.getBounds(), Bounds (263, 87, 675, 540));
    EXPECT_EQ (scalingChild.getScale(), 0.75);

    parent.setScaledChildBounds (scalingChild, 10, 21, 101, 50);
    EXPECT_EQ (scalingChild.getBounds(), Bounds (7, 15, 75, 37));
    EXPECT_EQ (scalingChild.getDesignWidth(), 101);

    parent.setChildSize (plainChild, 229, 415);
    parent.setChildPosition (plainChild, 5, 9);
    EXPECT_EQ (plainChild.getBounds(), Bounds (3, 6, 171, 311));
}
