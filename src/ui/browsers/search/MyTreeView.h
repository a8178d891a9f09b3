#pragma once

#include "ui/browsers/search/MyTreeViewItem.h"
#include "ui/browsers/search/SearchResultSections.h"
#include "ui/widgets/view/AutoScaling.h"

#include <set>

/** The quick search's results: sections, their rows, and those rows' items. Each level shows two entries until the
    user asks for more. The mouse selects what it moves over. */
class MyTreeView final : public AutoScalingMixin<juce::TreeView>
{
public:
    static constexpr int sideInset = 12;

    /** The sections are the owner's. The callback runs just before a row's action does. */
    MyTreeView (const SearchResultSections&, std::function<void()> beforeAction);
    ~MyTreeView() override;

    /** Shows one section or, for an empty name, all. */
    void rebuild (const std::string& sectionName);
    void clear();

    /** Sets the text that the rows mark, and folds every level back to two entries. */
    void setQuery (const std::string& newQuery);
    const std::string& getQuery() const { return query; }

    /** Null when nothing is shown. */
    juce::TreeViewItem* getFirstSection() const { return root != nullptr ? root->getSubItem (0) : nullptr; }

    /** Both delete the item that asks for them, so they wait until its click or key press is over. */
    void expandLater (const juce::String& uniqueName);
    void runLater (std::function<void()> action);

    void resized() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    bool keyPressed (const juce::KeyPress&) override;

private:
    void addRows (MyTreeViewItem& parent, const std::vector<GlobalSearchResultRow>&, MyTreeViewItem::Kind);
    void expandItem (const juce::String& uniqueName);

    const SearchResultSections& sections;
    const std::function<void()> onBeforeAction;
    std::string query, chosenSection;
    std::set<juce::String> expandedNames;
    std::unique_ptr<MyTreeViewItem> root;
    int lastMouseY = 0;
};
