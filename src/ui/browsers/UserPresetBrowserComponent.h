#pragma once

#include "ui/browsers/table/TableBrowser.h"

/** The table of the user's own presets. */
class UserPresetBrowserComponent final : public TableBrowser
{
public:
    explicit UserPresetBrowserComponent (const BrowserContext&);

private:
    std::vector<BrowserRow> collectRows() const override;
    void showRowMenu (const BrowserItem&) override;
};
