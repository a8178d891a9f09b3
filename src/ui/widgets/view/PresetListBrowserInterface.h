#pragma once

#include <optional>
#include <string>

/** What the editor offers the views that lead to the pack browser. */
class PresetListBrowserInterface
{
public:
    virtual ~PresetListBrowserInterface() = default;

    virtual void closePackBrowser() = 0;

    /** Shows the pack browser on one pack, in place of the other browsers and the preset tabs. */
    virtual void showPackContents (const std::string& packName) = 0;

    /** Shows it on all packs, with this text in its search field if one is given. */
    virtual void showPackBrowser (const std::optional<std::string>& /*searchText*/) {}
};
