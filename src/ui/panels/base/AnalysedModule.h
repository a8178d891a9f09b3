#pragma once

#include "ui/panels/base/IdentifiableModule.h"

/** A panel whose title is a link that shows the module in the analyser, and is lit while it is shown there. */
class AnalysedModule : public IdentifiableModule
{
public:
    void paint (juce::Graphics&) override;
    void refreshView() override;

    void mouseMove (const juce::MouseEvent& event) override { setHovered (isOverTitle (event)); }
    void mouseEnter (const juce::MouseEvent& event) override { setHovered (isOverTitle (event)); }
    void mouseExit (const juce::MouseEvent&) override { setHovered (false); }
    void mouseDown (const juce::MouseEvent& event) override { pressed = isOverTitle (event); }
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

protected:
    using IdentifiableModule::IdentifiableModule;

    /** Called only while the module is on. */
    virtual void headerClicked() = 0;

    virtual bool isShownInAnalyser() const = 0;
    virtual bool isTitleLit() const { return isShownInAnalyser(); }

    /** In design pixels, on each side of the click area. */
    virtual float getHoverMarkInset() const = 0;

private:
    juce::Rectangle<int> getHeaderClickArea() const;
    bool isOverTitle (const juce::MouseEvent& event) const
    {
        return getHeaderClickArea().contains (event.getPosition());
    }
    void setHovered (bool isHovered);

    bool hovered = false, pressed = false;
};
