#include "ui/editor/chain/ModulesViewportChildComponent.h"

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "ui/editor/chain/ModulesComponent.h"
#include "ui/panels/ModuleFactory.h"

namespace
{
constexpr int fadeOutMs = 200;
constexpr int removalDelayMs = 220;

constexpr int dragRepeatMs = 10;
constexpr int autoScrollBorder = 30;
constexpr int autoScrollSpeed = 10;

int getSlideTimeMs (int position)
{
    if (position <= 4)
        return 150;

    return position <= 8 ? 200 : 300;
}

/** Other views drag texts, which must not pass for the module with the id 0. */
ModuleId getDescribedModule (const juce::DragAndDropTarget::SourceDetails& details)
{
    const int id = details.description.isInt() ? (int) details.description : -1;
    return juce::isPositiveAndBelow (id, numModules) ? static_cast<ModuleId> (id) : ModuleId::none;
}

void hidePanel (juce::Component& panel)
{
    panel.setVisible (false);
    panel.setAlpha (1.0f);
}
} // namespace

ModulesViewportChildComponent::ModulesViewportChildComponent (KorvexProfilerAudioProcessor& owner,
                                                              juce::Viewport& showingViewport,
                                                              ModulesComponent& parentView, const juce::String& name)
    : AudioApplicationEditor (owner, name),
      plugin (owner),
      viewport (showingViewport),
      modulesView (parentView)
{
    refreshDivisor = 4;

    for (const auto& module : ModuleDescriptions::getAll())
    {
        auto& panel = panels[(size_t) module.id];
        panel = createModuleComponent (module.id, plugin);
        addChildComponent (*panel);

        // Not of its children: pressing a control must not move the panel.
        panel->addMouseListener (this, false);
    }

    setDesignSize (numModules * slotWidth, panelHeight);
}

ModulesViewportChildComponent::~ModulesViewportChildComponent()
{
    if (draggedModule != ModuleId::none)
        beginDragAutoRepeat (0);
}

IdentifiableModule* ModulesViewportChildComponent::getPanel (ModuleId module) const
{
    return module != ModuleId::none ? panels[(size_t) module].get() : nullptr;
}

ModulesViewportChildComponent::Positions ModulesViewportChildComponent::readPositions() const
{
    Positions positions {};

    for (const auto& module : ModuleDescriptions::getAll())
        positions[(size_t) module.id] = plugin.getModulePosition (module.id);

    return positions;
}

int ModulesViewportChildComponent::scaled (int designLength) const
{
    return juce::roundToInt (designLength * modulesView.getScale());
}

void ModulesViewportChildComponent::refreshView()
{
    if (readPositions() == shownPositions)
        return;

    if (draggedModule == ModuleId::none)
        modulesView.refreshChain (true);
    else
        layoutModules (draggedModule, Motion::immediate);
}

void ModulesViewportChildComponent::tickView()
{
    for (auto& panel : panels)
        tickChild (*panel);
}

void ModulesViewportChildComponent::layoutComponents()
{
    layoutModules (ModuleId::none, Motion::immediate);

    if (const auto* panel = getPanel (draggedModule))
        panelStartX = panel->getX();
}

void ModulesViewportChildComponent::layoutModules (ModuleId excluded, Motion motion)
{
    shownPositions = readPositions();

    for (const auto& module : ModuleDescriptions::getAll())
        if (module.id != excluded)
            placePanel (*getPanel (module.id), shownPositions[(size_t) module.id], motion);
}

void ModulesViewportChildComponent::placePanel (juce::Component& panel, int position, Motion motion)
{
    if (position < 1)
    {
        animator.cancelAnimation (&panel, false);
        hidePanel (panel);
        return;
    }

    const int slotsBefore = std::min (position, numModules) - 1;
    const juce::Rectangle target (scaled (slotsBefore * slotWidth), 0, scaled (panelWidth), scaled (panelHeight));

    if (motion == Motion::animated)
    {
        animator.animateComponent (&panel, target, 1.0f, getSlideTimeMs (position), false, 0.0, 0.0);
    }
    else
    {
        animator.cancelAnimation (&panel, false);
        panel.setBounds (target);
        panel.setAlpha (1.0f);
    }

    panel.setVisible (true);
}

int ModulesViewportChildComponent::positionForX (int x) const
{
    const double slot = slotWidth * modulesView.getScale();

    if (slot <= 0.0)
        return 1;

    return juce::jlimit (1, plugin.getHighestModulePosition() + 1, (int) std::ceil (x / slot));
}

void ModulesViewportChildComponent::insertModuleAt (ModuleId module, int x)
{
    plugin.insertModule (module, positionForX (x));
    modulesView.refreshChain (true);
}

void ModulesViewportChildComponent::startDrag (ModuleId module, int pointerX)
{
    auto& panel = *getPanel (module);

    // A panel that is caught while it glides would otherwise be pulled away from the pointer.
    animator.cancelAnimation (&panel, true);
    panel.toFront (false);

    draggedModule = module;
    panelStartX = panel.getX();
    pointerStartX = pointerX;
}

void ModulesViewportChildComponent::dragModule (juce::Point<int> pointer)
{
    auto* panel = getPanel (draggedModule);

    if (panel == nullptr)
        return;

    const int slot = (int) (slotWidth * modulesView.getScale());
    const int distance = juce::jlimit (0, getWidth(), pointer.x) - pointerStartX;
    const int rightmostX = std::max (0, getWidth() - scaled (panelWidth));
    panel->setTopLeftPosition (juce::jlimit (0, rightmostX, panelStartX + distance), 0);

    const int direction = distance < 0 ? -1 : 1;
    const int position = plugin.getModulePosition (draggedModule);
    const bool hasNeighbour = direction < 0 ? position > 1 : position < plugin.getHighestModulePosition();

    if (std::abs (distance) >= slot && position >= 1 && hasNeighbour)
    {
        swapWithNeighbour (direction);

        const int overshoot = distance - direction * slot;
        pointerStartX = pointer.x - overshoot;
        panelStartX = panel->getX() - overshoot;
    }

    // Repeated drag events keep the row scrolling while the pointer rests near an edge.
    beginDragAutoRepeat (dragRepeatMs);

    const auto inViewport = viewport.getLocalPoint (this, pointer);
    viewport.autoScroll (inViewport.x, inViewport.y, autoScrollBorder, autoScrollSpeed);
}

void ModulesViewportChildComponent::swapWithNeighbour (int direction)
{
    const int neighbourPosition = plugin.getModulePosition (draggedModule) + direction;

    for (const auto& module : ModuleDescriptions::getAll())
    {
        if (plugin.getModulePosition (module.id) == neighbourPosition)
        {
            plugin.swapModulePositions (draggedModule, module.id);
            layoutModules (draggedModule, Motion::animated);
            return;
        }
    }
}

void ModulesViewportChildComponent::endDrag()
{
    if (std::exchange (draggedModule, ModuleId::none) != ModuleId::none)
        layoutModules (ModuleId::none, Motion::animated);

    beginDragAutoRepeat (0);
}

void ModulesViewportChildComponent::mouseDown (const juce::MouseEvent& event)
{
    if (const auto* panel = dynamic_cast<IdentifiableModule*> (event.eventComponent))
        startDrag (panel->getModuleId(), event.getEventRelativeTo (this).x);
}

void ModulesViewportChildComponent::mouseDrag (const juce::MouseEvent& event)
{
    dragModule (event.getEventRelativeTo (this).getPosition());
}

void ModulesViewportChildComponent::mouseUp (const juce::MouseEvent&)
{
    endDrag();
}

bool ModulesViewportChildComponent::isInterestedInDragSource (const SourceDetails& details)
{
    return getDescribedModule (details) != ModuleId::none;
}

void ModulesViewportChildComponent::itemDragEnter (const SourceDetails& details)
{
    const auto module = getDescribedModule (details);
    insertModuleAt (module, details.localPosition.x);
    startDrag (module, details.localPosition.x);
}

void ModulesViewportChildComponent::itemDragMove (const SourceDetails& details)
{
    dragModule (details.localPosition);
}

void ModulesViewportChildComponent::itemDragExit (const SourceDetails& details)
{
    if (pendingRemoval != ModuleId::none)
        return;

    const auto module = getDescribedModule (details);
    auto* panel = getPanel (module);

    if (panel != nullptr && panel->isVisible())
    {
        animator.animateComponent (panel, panel->getBounds(), 0.0f, fadeOutMs, false, 0.0, 0.0);
        pendingRemoval = module;
        startTimer (removalDelayMs);
        layoutModules (module, Motion::animated);
    }
    else if (module == draggedModule)
    {
        endDrag();
    }
}

void ModulesViewportChildComponent::timerCallback()
{
    stopTimer();

    const auto module = std::exchange (pendingRemoval, ModuleId::none);

    if (module == ModuleId::none)
        return;

    plugin.removeModule (module);

    if (module == draggedModule)
        endDrag();

    modulesView.refreshChain (true);
}
