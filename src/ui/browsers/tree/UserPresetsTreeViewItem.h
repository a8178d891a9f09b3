#pragma once

#include "ui/browsers/BrowserLibrary.h"

/** A folder of the preset tree, drawn as a bar with an icon, its name and an options mark. Its only child is the table
    of its presets. */
class UserPresetsTreeViewItem final : public juce::TreeViewItem
{
public:
    /** Hears of the folders and of the rows of their tables. A folder is an item without a name. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        virtual void treeItemClicked (const BrowserItem&, const juce::MouseEvent&, bool onOptionsMark) = 0;
        virtual void treeItemDoubleClicked (const BrowserItem&) = 0;
        virtual void treeItemSelectionChanged (const BrowserItem&, bool isSelected) = 0;
    };

    /** The room left and right of a bar and its table, as a proportion of the tree's width. */
    static constexpr float sideMargin = 0.022160988f;
    static constexpr float cornerSize = 4.0f;
    static juce::Colour getBarColour() { return juce::Colour (0xff2b2b2b); }

    /** The height is the tree's, and may change. */
    UserPresetsTreeViewItem (BrowserItem folderItem, bool isFolderEmpty, const int& itemHeight, Listener&);

    const std::string& getFolder() const { return item.folder; }
    void setHighlighted (bool shouldBeHighlighted);

    juce::String getUniqueName() const override;
    bool mightContainSubItems() override { return true; }
    int getItemHeight() const override { return height; }
    void paintItem (juce::Graphics&, int width, int height) override;

    void itemClicked (const juce::MouseEvent&) override;
    void itemDoubleClicked (const juce::MouseEvent&) override { listener.treeItemDoubleClicked (item); }
    void itemSelectionChanged (bool isNowSelected) override { listener.treeItemSelectionChanged (item, isNowSelected); }

private:
    void paintIcon (juce::Graphics&, juce::Rectangle<int> area) const;

    const BrowserItem item;
    const bool isEmpty;
    const int& height;
    Listener& listener;
    bool isHighlighted = false;
};
