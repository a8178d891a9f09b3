#pragma once

#include "ui/browsers/table/TableBrowser.h"

/** The table of everything that has a heart. The editor makes it an action listener of the other three browsers and of
    the two preset panels. A row whose heart is taken here stays until the browser is next hidden. */
class FavouritesBrowserComponent final : public TableBrowser
{
public:
    explicit FavouritesBrowserComponent (const BrowserContext&);

    void favouriteToggled (const BrowserItem&, bool favourite, bool notify) override;
    void actionListenerCallback (const juce::String& message) override;
    void afterVisibilityChanged() override;

private:
    std::vector<BrowserRow> collectRows() const override;
    std::optional<BrowserItem> getLoadedItem() const override { return std::nullopt; }
    void favouritesArrived() override { invalidateRows(); }
    bool isHighlighted (const BrowserItem&) const override { return false; }
    void showRowMenu (const BrowserItem&) override;

    void showInOwningBrowser (const BrowserItem&);
};
