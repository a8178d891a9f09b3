#pragma once

#include "ui/markup/blocks/Block.h"

/** Rows of cells that never wrap. A table that is wider than the display scrolls sideways. */
class MarkupDisplay::TableBlock final : public Block
{
public:
    TableBlock (const juce::StringArray& rows, const Style& style);

    float getHeightRequired (float) const override { return table.getContentHeight(); }
    bool canExtendBeyondMargin() const override { return true; }
    void resized() override { viewport.setBounds (getLocalBounds()); }

private:
    struct Cell
    {
        Cell (CellSource source, const Style& style);

        juce::AttributedString text;
        std::unique_ptr<juce::Drawable> image;
        juce::String link;
        juce::Colour background;
        float width = 0.0f, height = 0.0f; ///< what the content needs
        size_t row = 0, column = 0;
        juce::Rectangle<float> area; ///< the background's, in the table
    };

    class Table final : public juce::Component
    {
    public:
        Table (const juce::StringArray& rows, const Style& style);

        float getContentHeight() const { return contentHeight; }

        void paint (juce::Graphics&) override;
        void mouseUp (const juce::MouseEvent&) override;

    private:
        void placeCells (size_t numRows, const Style& style);

        std::vector<Cell> cells;
        const float cellInset;
        float contentHeight = 0.0f;
    };

    /** Shares its mouse events with the page's viewport, so that the page scrolls over a table as anywhere else. */
    class InnerViewport final : public juce::Viewport
    {
    public:
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent& event) override { passToPage (&Component::mouseDrag, event); }
        void mouseUp (const juce::MouseEvent& event) override { passToPage (&Component::mouseUp, event); }
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    private:
        void passToPage (void (Component::*handler) (const juce::MouseEvent&), const juce::MouseEvent&);
    };

    Table table;
    InnerViewport viewport;
};
