#pragma once

#include "exchange-standin/service/ExchangeService.h"
#include "support/ScratchHome.h"
#include "support/views/ViewTest.h"
#include "ui/browsers/BrowserViews.h"

/** A real plug-in instance in an empty home folder, with the browsing views in a window. */
class BrowserTest : public support::ViewTest
{
protected:
    using Texts = std::vector<std::string>;
    using Metadata = std::map<std::string, std::string>;

    BrowserTest();
    ~BrowserTest() override;

    void reopenEditor();
    void restartPlugin();
    void signIn() const;

    ProgramBankManager& getManager (ProgramType type) const { return processor->bankStore->getManager (type); }
    void store (ProgramType, const std::string& folder, const std::string& name, const Metadata& = {}) const;

    /** The pack "Studio". Without its files it waits for a download. */
    void addPack (bool withFiles = true) const;

    /** The pack, five presets in two folders, and traces of each type. */
    void fillLibrary() const;

    /** Delivers the pending messages, and gives the browsers one tick. */
    void tick() const;

    /** The first that has rows: an empty folder's table in the tree has none. */
    static juce::TableListBox& getTable (juce::Component& view)
    {
        const auto tables = support::findChildren<juce::TableListBox> (view);
        const auto found = std::ranges::find_if (tables, [] (auto* table) { return table->getNumRows() > 0; });
        return found != tables.end() ? **found : *tables.at (0);
    }
    /** Throws, and so fails the test, when the tree shows no such folder. */
    static UserPresetsTreeViewItem& getFolder (const UserPresetsTreeView& tree, const std::string& name)
    {
        if (auto* folder = tree.findFolder (name))
            return *folder;

        throw std::runtime_error ("No folder \"" + name + "\"");
    }

    static Texts getColumn (const TableBrowser&, int columnId = 1);
    static juce::Point<int> getCell (juce::Component& view, int columnId, int row);
    static void clickHeart (juce::Component& view, int columnId, int row);
    void choose (const juce::String& menuItem) const;

    support::ScratchHome home;
    standin::ExchangeService service;
    std::unique_ptr<KorvexProfilerAudioProcessor> processor;
    std::unique_ptr<support::ViewWindow> window;
    std::unique_ptr<BrowserViews> views;

private:
    void closePlugin();
};
