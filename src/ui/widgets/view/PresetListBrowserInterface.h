#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>

/** What the editor offers the preset tabs and the exchange views. None of these calls hides the exchange window. */
class PresetListBrowserInterface
{
public:
    virtual ~PresetListBrowserInterface() = default;

    virtual void closePackBrowser() = 0;

    /** Shows the pack browser on one pack. */
    virtual void showPackContents (const std::string& packName) = 0;

    /** Shows the pack browser on all packs. A text, even an empty one, replaces that of its search field. */
    virtual void showPackBrowser ([[maybe_unused]] std::optional<std::string> searchText) {}

    virtual void presetTabChanged ([[maybe_unused]] int tabIndex, [[maybe_unused]] const juce::String& tabName) {}
};
