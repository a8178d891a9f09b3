#pragma once

#include "ui/browsers/table/BrowserRow.h"
#include "ui/browsers/table/FavouriteColumnComponent.h"

/** A table of presets or traces, and the part of its model that paints the rows and keeps a heart in one column.
    The derived class adds the table to itself and sets itself as the model. */
class ItemTableModel : public juce::TableListBoxModel, public BrowserInterface
{
public:
    static constexpr int favouriteColumnWidth = 20, minimumColumnWidth = 20;

    explicit ItemTableModel (int heartColumnId);
    ~ItemTableModel() override;

    void paintRowBackground (juce::Graphics&, int row, int width, int height, bool isSelected) override;
    void paintCell (juce::Graphics&, int row, int columnId, int width, int height, bool isSelected) override;
    juce::Component* refreshComponentForCell (int row, int columnId, bool isSelected, juce::Component* old) override;

protected:
    /** Null for a row that does not exist. */
    virtual const BrowserRow* getRow (int index) const = 0;
    virtual bool isHighlighted (const BrowserItem&) const = 0;

    /** Shows the rows, the hearts and the loaded item as they are now. */
    void refreshTable();

    juce::TableListBox table;

private:
    struct HoverListener final : juce::MouseListener
    {
        explicit HoverListener (ItemTableModel& owner) : model (owner) {}

        void mouseMove (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent& event) override { mouseMove (event); }

        ItemTableModel& model;
    };

    void setHoveredRow (int row);

    const int favouriteColumnId;
    int hoveredRow = -1;
    HoverListener hoverListener { *this };
};
