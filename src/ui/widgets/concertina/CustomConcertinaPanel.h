#pragma once

#include "ui/look/images/CachedResampledImage.h"
#include "ui/widgets/concertina/ConcertinaSizes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** A vertical stack of panels, each a header above a content component. A click opens a panel and closes the others,
    unless the panel has callbacks, which then run instead. Panels are named by their content, and never removed. */
class CustomConcertinaPanel : public juce::Component
{
public:
    /** An icon and a title, which leaves clicks to the panel beneath it. The icons are not owned. */
    class PanelHeader : public juce::Component
    {
    public:
        PanelHeader (const CachedResampledImage* normalIcon, const CachedResampledImage* highlightedIcon,
                     const juce::String& title);

        void setSelected (bool shouldBeSelected);
        void setHovered (bool shouldBeHovered);
        bool isSelected() const { return selected; }
        bool isHovered() const { return hovered; }

        void paint (juce::Graphics&) override;

    private:
        const CachedResampledImage* normalIcon;
        const CachedResampledImage* highlightedIcon;
        bool selected = false, hovered = false;
    };

    CustomConcertinaPanel();
    ~CustomConcertinaPanel() override;

    /** Appends a panel that never opens, and returns its empty content. Either callback may be empty. */
    juce::Component& addPanel (std::function<void()> onClick, std::function<void()> onShiftClick);

    /** Appends a panel that opens and closes. */
    juce::Component& addPanel (std::unique_ptr<juce::Component> content);

    int getNumPanels() const { return (int) holders.size(); }

    /** These give null for an index out of range. */
    juce::Component* getPanelComponent (int index) const;
    PanelHeader* getPanelHeader (int index) const;

    /** -1 for a component that is no panel's content. */
    int indexOfPanelComponent (const juce::Component& content) const;

    void setCustomPanelHeader (const juce::Component& content, std::unique_ptr<juce::Component> header);
    void setPanelHeaderSize (const juce::Component& content, int headerSize);

    /** These animate, and return whether the panel's size changed. The height excludes the header. */
    bool setPanelSize (const juce::Component& content, int height);
    bool expandPanelFully (const juce::Component& content) { return setPanelSize (content, getHeight()); }

    void togglePanelExclusive (const juce::Component& content);

    /** Animates to these sizes, one for each panel. */
    void setLayout (ConcertinaSizes newSizes);

    void resized() override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    class PanelHolder;

    enum class Motion
    {
        immediate,
        animated
    };

    juce::Component& append (std::unique_ptr<PanelHolder>);
    PanelHolder* getHolder (int index) const;
    void applyLayout (Motion);

    ConcertinaSizes sizes;
    std::vector<std::unique_ptr<PanelHolder>> holders;
    juce::ComponentAnimator animator;
};

/** The header of the sidebar's library entry. */
class PresetConcertinaPanelHeader : public CustomConcertinaPanel::PanelHeader
{
public:
    using PanelHeader::PanelHeader;
};
