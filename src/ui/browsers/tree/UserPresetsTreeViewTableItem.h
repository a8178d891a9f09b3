#pragma once

#include "ui/browsers/tree/UserPresetsTreeViewTableComponent.h"

/** The place of a folder's table in the tree. The table exists only while it is in view; this keeps its selection. */
class UserPresetsTreeViewTableItem final : public juce::TreeViewItem, private juce::ActionListener
{
public:
    UserPresetsTreeViewTableItem (const PresetTreeContext&, BrowserItem folderItem, int numPresets);
    ~UserPresetsTreeViewTableItem() override { context.broadcaster.removeActionListener (this); }

    juce::String getUniqueName() const override;
    bool mightContainSubItems() override { return false; }
    int getItemHeight() const override { return UserPresetsTreeViewTableComponent::getHeightForRows (numRows); }
    std::unique_ptr<juce::Component> createItemComponent() override;
    bool customComponentUsesTreeViewMouseHandler() const override { return true; }
    void paintItem (juce::Graphics&, int width, int height) override;
    void itemSelectionChanged (bool isNowSelected) override;

private:
    void actionListenerCallback (const juce::String& message) override;

    const PresetTreeContext context;
    const BrowserItem folder;
    const int numRows;
    BrowserItem selectedRow;
};
