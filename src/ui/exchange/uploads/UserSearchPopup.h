#pragma once

#include "lumen/LumenManager.h"

/** The form of an administrator's upload: on whose behalf it is made, and whether it is hidden. */
class UserSearchPopup final : public juce::Component, public juce::ListBoxModel
{
public:
    explicit UserSearchPopup (LumenManager&);

    std::optional<std::string> getSelectedUserId() const;
    bool isHideTraceSelected() const { return hideToggle.getToggleState(); }

    int getNumRows() override { return results.size(); }
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool isSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;

    void resized() override;
    void parentHierarchyChanged() override;

private:
    void search();
    void showSelection (const LumenUserMatch&);

    LumenManager& manager;
    juce::Array<LumenUserMatch> results;

    juce::ToggleButton hideToggle { "Hide trace" };
    juce::TextEditor searchField { "Search for user" };
    juce::TextButton searchButton { "Search user" };
    juce::ListBox resultList { "Users", this };
    juce::Label nameCaption { "Name", "Selected user name: " }, idCaption { "ID", "Selected user id: " };
    juce::TextEditor nameField { "Selected user name" }, idField { "Selected user id" };
    juce::TextButton resetButton { "Reset User" };
};
