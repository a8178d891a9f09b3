#pragma once

#include "ui/browsers/search/DiscoverSearch.h"
#include "ui/browsers/search/MyTreeView.h"
#include "ui/browsers/search/SearchFilterBar.h"
#include "ui/browsers/search/SearchLook.h"
#include "ui/widgets/dialogs/MyPopUpComponent.h"
#include "ui/widgets/fields/IconTextEditor.h"

/** The quick-search field of the header, with its results in a popup below it. It sets its own design size, which
    grows while the popup is open; it is modal for that time. The editor gives it a scale and a position. */
class GlobalSearchComponent final : public AutoScalingMixin<juce::Component>, private juce::KeyListener
{
public:
    using FilterBarComponent = SearchFilterBar;

    explicit GlobalSearchComponent (LumenManager&);
    ~GlobalSearchComponent() override;

    LocalSearchProvider localSearch;

    /** The exchange is searched only once it has these. */
    void setExchangeActions (DiscoverSearch::Actions actions) { discoverSearch.setActions (std::move (actions)); }

    /** Called after every edit of the text: the editor hides the assistant here. */
    std::function<void()> onTextChange;

    /** The field's text, trimmed and in lower case. */
    std::string getSearchText() const;

    /** Replaces one section's rows, and opens the popup. */
    void setSectionResults (const std::string& name, std::vector<GlobalSearchResultRow> rows, double score);

    /** Closes the popup, and forgets the text and the results. */
    void closeAndClear();

    void resized() override;
    void focusOfChildComponentChanged (FocusChangeType) override;
    void inputAttemptWhenModal() override { closeAndClear(); }

private:
    using Component::keyPressed;
    bool keyPressed (const juce::KeyPress&, juce::Component* origin) override;

    void setUpField();
    void textChanged();
    void storeSection (const std::string& name, std::vector<GlobalSearchResultRow> rows, double score);
    void rebuildResultTree();
    int getFilterBarHeight() const;
    void moveFocusToTree();

    SearchResultSections sections;

    GlobalSearchComponentTextEditorLookAndFeel fieldLook;
    IconTextEditor field;
    MyPopUpComponent popup;
    FilterBarComponent filterBar;
    MyTreeView tree;
    DiscoverSearch discoverSearch;
};
