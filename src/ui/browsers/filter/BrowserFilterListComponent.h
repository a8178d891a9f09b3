#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <set>

struct RefillFlags
{
    bool force = false;           ///< refill even the active list while it has a selection
    bool forgetSelection = false; ///< do not carry the selected values over
};

/** The distinct values of one table column, of which any number can be selected. */
class BrowserFilterListComponent final : public juce::Component, private juce::ListBoxModel, private juce::KeyListener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;

        virtual void filterSelectionChanged (int columnId, const juce::StringArray& selectedValues) = 0;

        /** The user has worked in this list. */
        virtual void filterColumnChanged (int columnId) = 0;
    };

    /** The title, with a button that clears the selection. The strip gives it its mouse gestures. */
    class HeaderComponent final : public juce::Component
    {
    public:
        explicit HeaderComponent (const juce::String& title);

        bool isOnRightEdge (int x) const;
        juce::Font getFont() const;

        /** While the strip resizes the list, the resize cursor stays wherever the mouse goes. */
        void setResizing (bool shouldBeResizing);

        void paint (juce::Graphics&) override;
        void resized() override;
        void mouseMove (const juce::MouseEvent&) override;
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

        juce::DrawableButton resetButton { "buttonReset", juce::DrawableButton::ImageFitted };

    private:
        void updateCursor (bool isNearRightEdge);

        bool isResizing = false;
    };

    /** The title becomes its name. */
    BrowserFilterListComponent (int id, const juce::String& title, Listener&);
    ~BrowserFilterListComponent() override;

    int getColumnId() const { return columnId; }
    HeaderComponent& getHeader() const { return static_cast<HeaderComponent&> (*listBox.getHeaderComponent()); }

    /** The active list keeps its values while it has a selection, so that more of them can be picked. */
    void setActive (bool shouldBeActive) { isActive = shouldBeActive; }

    /** A refill is these three, in this order. A value that was selected stays listed. */
    void clearValues (RefillFlags);
    void addValues (const juce::String& cellText);
    void refreshList();

    const std::vector<juce::String>& getValues() const { return values; }
    const juce::StringArray& getSelectedValues() const { return selectedValues; }
    void clearSelection() { listBox.deselectAllRows(); }
    int getWidthToFit() const;

    void paintOverChildren (juce::Graphics&) override;
    void resized() override { listBox.setBounds (getLocalBounds()); }

private:
    struct NaturalOrder
    {
        bool operator() (const juce::String& a, const juce::String& b) const { return a.compareNatural (b, true) < 0; }
    };

    struct Refill
    {
        std::set<juce::String, NaturalOrder> values;
        juce::StringArray rememberedValues;
    };

    int getNumRows() override { return (int) values.size(); }
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool isSelected) override;
    void listBoxItemClicked (int, const juce::MouseEvent&) override { listener.filterColumnChanged (columnId); }
    void selectedRowsChanged (int) override;

    using Component::keyPressed;
    bool keyPressed (const juce::KeyPress&, juce::Component*) override;

    const int columnId;
    Listener& listener;
    std::vector<juce::String> values;
    juce::StringArray selectedValues;
    std::optional<Refill> refill;
    bool isActive = false;
    juce::ListBox listBox;
};
