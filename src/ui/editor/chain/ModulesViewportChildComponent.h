#pragma once

#include "korvex/product/ModuleDescriptions.h"
#include "ui/widgets/view/AudioApplicationEditor.h"

class IdentifiableModule;
class KorvexProfilerAudioProcessor;
class ModulesComponent;

/** The row of module panels, in chain order. Dragging a panel reorders the chain, and a tile dragged in from the
    selector joins it. Every change goes to the processor at once, as an undo step of its own. */
class ModulesViewportChildComponent final : public Halden::juce_ext::AudioApplicationEditor,
                                            public juce::DragAndDropTarget
{
public:
    static constexpr int slotWidth = 230;
    static constexpr int panelWidth = 229;
    static constexpr int panelHeight = 415;

    ModulesViewportChildComponent (KorvexProfilerAudioProcessor&, juce::Viewport&, ModulesComponent&,
                                   const juce::String& name);
    ~ModulesViewportChildComponent() override;

    /** Null for ModuleId::none. */
    IdentifiableModule* getPanel (ModuleId) const;

    void refreshView() override;
    void tickView() override;
    void layoutComponents() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override { endDrag(); }
    bool shouldDrawDragImageWhenOver() override { return false; }

private:
    enum class Motion
    {
        immediate,
        animated
    };

    using Positions = std::array<int, numModules>;

    Positions readPositions() const;
    int scaled (int designLength) const;
    void layoutModules (ModuleId excluded, Motion);
    void placePanel (juce::Component& panel, int position, Motion);

    int positionForX (int x) const;
    void insertModuleAt (ModuleId, int x);

    void startDrag (ModuleId, int pointerX);
    void dragModule (juce::Point<int> pointer);
    void swapWithNeighbour (int direction);
    void endDrag();

    /** Removes the module that was dragged out, once it has faded. */
    void timerCallback() override;

    KorvexProfilerAudioProcessor& plugin;
    juce::Viewport& viewport;
    ModulesComponent& modulesView;
    juce::ComponentAnimator& animator = juce::Desktop::getInstance().getAnimator();

    std::array<std::unique_ptr<IdentifiableModule>, numModules> panels;
    Positions shownPositions {};

    ModuleId draggedModule = ModuleId::none, pendingRemoval = ModuleId::none;
    int panelStartX = 0, pointerStartX = 0; // Both move by a slot with each swap.
};
