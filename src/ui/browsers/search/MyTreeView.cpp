#include "ui/browsers/search/MyTreeView.h"

#include "ui/browsers/BrowserStyle.h"
#include "ui/browsers/search/SearchLook.h"

using Kind = MyTreeViewItem::Kind;

namespace
{
constexpr int levelIndent = 20;
constexpr size_t rowsBeforeShowMore = 2;
constexpr double showMoreScore = -1.0;
} // namespace

MyTreeView::MyTreeView (const SearchResultSections& resultSections, std::function<void()> beforeAction)
    : AutoScalingMixin ("Search Results List"),
      sections (resultSections),
      onBeforeAction (std::move (beforeAction))
{
    setRootItemVisible (false);
    setDefaultOpenness (true);
    setColour (backgroundColourId, SearchColours::background);
    setColour (selectedItemBackgroundColourId, juce::Colours::transparentBlack);
    getViewport()->setScrollBarsShown (true, false);
    BrowserStyle::lightenScrollBars (*getViewport());
    getViewport()->addMouseListener (this, true);
}

MyTreeView::~MyTreeView()
{
    clear();
}

void MyTreeView::clear()
{
    setRootItem (nullptr);
    root.reset();
}

void MyTreeView::setQuery (const std::string& newQuery)
{
    query = newQuery;
    expandedNames.clear();
}

void MyTreeView::rebuild (const std::string& sectionName)
{
    chosenSection = sectionName;
    clear();
    root = std::make_unique<MyTreeViewItem> (*this, Kind::root, "", "", nullptr, 0.0);

    for (const auto& [name, section] : sections)
    {
        if ((chosenSection.empty() || name == chosenSection) && ! section.rows.empty())
        {
            auto header =
                std::make_unique<MyTreeViewItem> (*this, Kind::sectionHeader, name, "", nullptr, section.score);
            addRows (root->addSorted (std::move (header)), section.rows, Kind::row);
        }
    }

    setRootItem (root.get());
}

void MyTreeView::addRows (MyTreeViewItem& parent, const std::vector<GlobalSearchResultRow>& rows, Kind kind)
{
    const auto isExpanded = expandedNames.contains (parent.getUniqueName());
    const auto numShown = isExpanded ? rows.size() : std::min (rows.size(), rowsBeforeShowMore);

    for (const auto& row : std::span (rows).first (numShown))
    {
        auto item = std::make_unique<MyTreeViewItem> (*this, kind, row.title, row.sectionLabel, row.action, row.score);
        addRows (parent.addSorted (std::move (item)), row.children, Kind::childRow);
    }

    if (numShown < rows.size())
    {
        const auto text = "Show " + std::to_string (rows.size() - numShown) + " more";
        const auto isTitle = kind == Kind::row;
        parent.addSorted (std::make_unique<MyTreeViewItem> (*this, Kind::showMore, isTitle ? text : "",
                                                            isTitle ? "" : text, nullptr, showMoreScore));
    }
}

void MyTreeView::expandLater (const juce::String& uniqueName)
{
    juce::MessageManager::callAsync (
        [self = SafePointer (this), uniqueName]
        {
            if (self != nullptr)
                self.getComponent()->expandItem (uniqueName);
        });
}

void MyTreeView::runLater (std::function<void()> action)
{
    juce::MessageManager::callAsync (
        [self = SafePointer (this), action]
        {
            if (self != nullptr)
            {
                self->onBeforeAction();
                action();
            }
        });
}

void MyTreeView::expandItem (const juce::String& uniqueName)
{
    const auto openness = getOpennessState (false);
    const auto position = getViewport()->getViewPosition();

    if (openness == nullptr)
        return;

    expandedNames.insert (uniqueName);
    rebuild (chosenSection);
    restoreOpennessState (*openness, false);

    // The items are laid out by a message that has just been posted.
    juce::MessageManager::callAsync (
        [self = SafePointer (this), position]
        {
            if (self != nullptr)
                self->getViewport()->setViewPosition (position);
        });
}

void MyTreeView::resized()
{
    if (getIndentSize() != scaled (levelIndent))
        setIndentSize (scaled (levelIndent));

    TreeView::resized();
}

void MyTreeView::mouseMove (const juce::MouseEvent& event)
{
    // A list that changes under a resting mouse must not take the focus from the field.
    if (std::exchange (lastMouseY, event.getScreenY()) == event.getScreenY())
        return;

    grabKeyboardFocus();

    if (auto* item = getItemAt (event.getEventRelativeTo (this).y); item != nullptr && ! item->isSelected())
        item->setSelected (true, true);
}

bool MyTreeView::keyPressed (const juce::KeyPress& key)
{
    auto* selected = static_cast<MyTreeViewItem*> (getSelectedItem (0));

    if (key != juce::KeyPress::returnKey || selected == nullptr)
        return TreeView::keyPressed (key);

    selected->activate();
    return true;
}
