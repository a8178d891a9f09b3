#include "ui/widgets/concertina/CustomConcertinaPanel.h"

#include <optional>

namespace
{
constexpr int defaultHeaderHeight = 12;
constexpr int gap = 10; // Above every panel, at any scale. The fitted sizes do not count it.
constexpr int animationMs = 150;
} // namespace

class CustomConcertinaPanel::PanelHolder : public juce::Component
{
public:
    struct Callbacks
    {
        std::function<void()> onClick, onShiftClick;
    };

    PanelHolder (CustomConcertinaPanel& stack, std::unique_ptr<juce::Component> panelContent,
                 std::optional<Callbacks> clickCallbacks)
        : owner (stack),
          content (std::move (panelContent)),
          callbacks (std::move (clickCallbacks))
    {
        setRepaintsOnMouseActivity (true);
        addAndMakeVisible (*content);
    }

    juce::Component& getContent() const { return *content; }
    PanelHeader* getPanelHeader() const { return dynamic_cast<PanelHeader*> (header.get()); }

    void setHeader (std::unique_ptr<juce::Component> newHeader)
    {
        header = std::move (newHeader);
        addAndMakeVisible (header.get());
        resized();
    }

    void resized() override
    {
        const auto index = (size_t) owner.indexOfPanelComponent (*content);
        auto area = getLocalBounds();
        const auto headerArea = area.removeFromTop (owner.sizes.panels[index].minSize);

        if (header != nullptr)
            header->setBounds (headerArea);

        content->setBounds (area);
    }

    void mouseDown (const juce::MouseEvent& event) override { handleClick (event.mods); }
    void mouseDoubleClick (const juce::MouseEvent& event) override { handleClick (event.mods); }
    void mouseEnter (const juce::MouseEvent&) override { setHovered (true); }
    void mouseExit (const juce::MouseEvent&) override { setHovered (false); }

private:
    void handleClick (juce::ModifierKeys modifiers)
    {
        if (! callbacks.has_value())
            owner.togglePanelExclusive (*content);
        else if (modifiers.isShiftDown() && callbacks->onShiftClick)
            callbacks->onShiftClick();
        else if (callbacks->onClick)
            callbacks->onClick();
    }

    void setHovered (bool isHovered) const
    {
        if (auto* panelHeader = getPanelHeader())
            panelHeader->setHovered (isHovered);
    }

    CustomConcertinaPanel& owner;
    std::unique_ptr<juce::Component> content, header;
    std::optional<Callbacks> callbacks;
};

CustomConcertinaPanel::CustomConcertinaPanel() = default;
CustomConcertinaPanel::~CustomConcertinaPanel() = default;

juce::Component& CustomConcertinaPanel::addPanel (std::function<void()> onClick, std::function<void()> onShiftClick)
{
    return append (
        std::make_unique<PanelHolder> (*this, std::make_unique<juce::Component>(),
                                       PanelHolder::Callbacks { std::move (onClick), std::move (onShiftClick) }));
}

juce::Component& CustomConcertinaPanel::addPanel (std::unique_ptr<juce::Component> content)
{
    jassert (content != nullptr);
    return append (std::make_unique<PanelHolder> (*this, std::move (content), std::nullopt));
}

juce::Component& CustomConcertinaPanel::append (std::unique_ptr<PanelHolder> newHolder)
{
    auto& holder = *holders.emplace_back (std::move (newHolder));
    sizes.panels.push_back ({ defaultHeaderHeight, defaultHeaderHeight });
    addAndMakeVisible (holder);
    resized();
    return holder.getContent();
}

CustomConcertinaPanel::PanelHolder* CustomConcertinaPanel::getHolder (int index) const
{
    return juce::isPositiveAndBelow (index, getNumPanels()) ? holders[(size_t) index].get() : nullptr;
}

juce::Component* CustomConcertinaPanel::getPanelComponent (int index) const
{
    const auto* holder = getHolder (index);
    return holder != nullptr ? &holder->getContent() : nullptr;
}

CustomConcertinaPanel::PanelHeader* CustomConcertinaPanel::getPanelHeader (int index) const
{
    const auto* holder = getHolder (index);
    return holder != nullptr ? holder->getPanelHeader() : nullptr;
}

int CustomConcertinaPanel::indexOfPanelComponent (const juce::Component& content) const
{
    for (int index = 0; index < getNumPanels(); ++index)
        if (getPanelComponent (index) == &content)
            return index;

    return -1;
}

void CustomConcertinaPanel::setCustomPanelHeader (const juce::Component& content,
                                                  std::unique_ptr<juce::Component> header)
{
    auto* holder = getHolder (indexOfPanelComponent (content));
    jassert (holder != nullptr);

    if (holder != nullptr)
        holder->setHeader (std::move (header));
}

void CustomConcertinaPanel::setPanelHeaderSize (const juce::Component& content, int headerSize)
{
    const int index = indexOfPanelComponent (content);
    jassert (index >= 0);

    if (index < 0)
        return;

    auto& panel = sizes.panels[(size_t) index];
    panel.size += headerSize - panel.minSize;
    panel.minSize = headerSize;
    resized();

    // The holder that takes the spare room may have kept its size.
    getHolder (index)->resized();
}

bool CustomConcertinaPanel::setPanelSize (const juce::Component& content, int height)
{
    const int index = indexOfPanelComponent (content);
    jassert (index >= 0);

    if (index < 0)
        return false;

    auto newSizes = sizes;
    auto& panel = newSizes.panels[(size_t) index];
    const int oldSize = std::exchange (panel.size, height + panel.minSize);

    if (getHeight() > 0)
    {
        panel.size = juce::jlimit (panel.minSize, panel.maxSize, panel.size);
        newSizes = newSizes.fittedInto (getHeight());
    }

    setLayout (std::move (newSizes));
    return sizes.panels[(size_t) index].size != oldSize;
}

void CustomConcertinaPanel::togglePanelExclusive (const juce::Component& content)
{
    for (const auto& holder : holders)
        if (const auto& other = holder->getContent(); &other != &content && other.getHeight() != 0)
            setPanelSize (other, 0);

    if (! expandPanelFully (content))
        setPanelSize (content, 0);
}

void CustomConcertinaPanel::setLayout (ConcertinaSizes newSizes)
{
    jassert (newSizes.panels.size() == holders.size());
    sizes = std::move (newSizes);
    applyLayout (Motion::animated);
}

void CustomConcertinaPanel::resized()
{
    applyLayout (Motion::immediate);
}

void CustomConcertinaPanel::applyLayout (Motion motion)
{
    if (motion == Motion::immediate)
        animator.cancelAllAnimations (false);

    const auto fitted = sizes.fittedInto (getHeight());
    int y = gap;

    for (size_t index = 0; index < holders.size(); ++index)
    {
        const juce::Rectangle bounds (0, y, getWidth(), fitted.panels[index].size);
        y = bounds.getBottom() + gap;

        if (motion == Motion::animated)
            animator.animateComponent (holders[index].get(), bounds, 1.0f, animationMs, false, 1.0, 1.0);
        else
            holders[index]->setBounds (bounds);
    }
}

std::unique_ptr<juce::AccessibilityHandler> CustomConcertinaPanel::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::group);
}
