/*
 * Shows one of two preset panels under a row of tabs and keeps the host informed of the tab in
 * view. Tab changes are reported only while the component is visible; becoming visible reports the
 * current tab, so the host catches up.
 */
#include "ui/browsers/panel/PresetTabsComponent.h"

#include "ui/browsers/panel/ExchangeUploader.h"
#include "ui/browsers/panel/MyTabBarButton.h"

namespace
{
constexpr int exitButtonSize = 17, exitButtonFromRight = 23, exitButtonTop = 18;
constexpr int tabBarTop = 38, tabBarHeight = 32, contentTop = 90;
constexpr double tabBarWidthProportion = 0.7;
const juce::Colour backgroundColour (0xff040404), tabTextColour (0xffafafaf), frontOutlineColour (0xff4d4d4d);
} // namespace

PresetTabsComponent::PresetTabsComponent (const BrowserContext& context, std::function<void()> exitCallback,
                                          juce::Colour frontTextColour)
    : AutoScalingMixin (juce::TabbedButtonBar::TabsAtTop),
      mMyPresetsView (context, { ProgramType::userPreset }),
      mMyTracesView (context, { BrowserLibrary::traceTypes.begin(), BrowserLibrary::traceTypes.end() }),
      host (context.host),
      onExit (std::move (exitCallback))
{
    mMyTracesView.uploader = std::make_unique<ExchangeUploader> (context.lumenManager);

    // The order gives the indices presetsTab and tracesTab. False keeps the tabs from deleting the
    // panels, which are members.
    addTab ("My Presets", juce::Colours::transparentBlack, &mMyPresetsView, false);
    addTab ("My Traces", juce::Colours::transparentBlack, &mMyTracesView, false);

    auto& bar = getTabbedButtonBar();
    bar.setColour (juce::TabbedButtonBar::tabOutlineColourId, juce::Colours::transparentBlack);
    bar.setColour (juce::TabbedButtonBar::tabTextColourId, tabTextColour);
    bar.setColour (juce::TabbedButtonBar::frontOutlineColourId, frontOutlineColour);
    bar.setColour (juce::TabbedButtonBar::frontTextColourId, frontTextColour);

    exitButton.onClick = [this] { exitPresets(); };
    addAndMakeVisible (exitButton);
    setOpaque (true);
}

PresetTabsComponent::~PresetTabsComponent()
{
    // The panels, being members, are destroyed before the base class, so the tabs must let go of
    // them first.
    clearTabs();
}

void PresetTabsComponent::exitPresets()
{
    if (onExit)
        onExit();

    setVisible (false);
}

juce::TabBarButton* PresetTabsComponent::createTabButton (const juce::String& name, int)
{
    // The tab bar takes ownership of the returned pointer.
    return std::make_unique<MyTabBarButton> (name, getTabbedButtonBar()).release();
}

void PresetTabsComponent::currentTabChanged (int index, const juce::String& name)
{
    if (isVisible())
        host.presetTabChanged (index, name);
}

void PresetTabsComponent::visibilityChanged()
{
    if (isVisible())
    {
        host.closePackBrowser();
        currentTabChanged (getCurrentTabIndex(), getCurrentTabName());
    }

    // JUCE calls this only on the component whose own flag changed, so the panel inside has to be
    // told by hand.
    if (auto* panel = getCurrentContentComponent())
        panel->visibilityChanged();
}

void PresetTabsComponent::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void PresetTabsComponent::resized()
{
    const auto width = getDesignWidth();
    setScaledChildBounds (exitButton, width - exitButtonFromRight, exitButtonTop, exitButtonSize, exitButtonSize);

    // Below a design height of 90 the panels get height 0 rather than a negative one.
    for (auto* panel : { &mMyPresetsView, &mMyTracesView })
        setScaledChildBounds (*panel, 0, contentTop, width, std::max (0, getDesignHeight() - contentTop));

    auto& bar = getTabbedButtonBar();
    // The bar is sized before its tabs are measured, because its size lays them out. The tabs are
    // then centred rather than the bar: 220 pixels of tabs in a width of 1000 start at 390.
    setChildSize (bar, (int) (width * tabBarWidthProportion), tabBarHeight);

    int tabsWidth = 0;

    for (int index = 0; index < bar.getNumTabs(); ++index)
        tabsWidth += bar.getTabButton (index)->getWidth();

    bar.setTopLeftPosition ((getWidth() - tabsWidth) / 2, scaled (tabBarTop));
}
