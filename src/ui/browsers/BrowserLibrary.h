#pragma once

#include "korvex/presets/banks/ProgramBankManagerStore.h"
#include "korvex/presets/packs/KorvexProfilesManager.h"
#include "ui/browsers/BrowserContext.h"

/** Which preset or trace a row stands for, in the stored spelling. */
struct BrowserItem
{
    std::optional<ProgramType> type; ///< none for a preset of an artist pack
    std::string folder;              ///< the bank or the pack
    std::string name;

    bool operator== (const BrowserItem&) const = default;
};

/** The texts under "Category", "Color", "Dynamics", "Master EQ", "Effects" and "Notes". */
using TraceTexts = std::array<juce::String, 6>;

/** Which texts of an item a table shows without the quote marks around them (as juce::String::unquoted). */
enum class Unquoting
{
    none,         ///< every text as it is stored
    descriptions, ///< the six trace texts and a trace's author
    all           ///< those, and the item's name and folder too
};

/** What the tables show of an item, as one of them spells it. */
struct ItemTexts
{
    juce::String name, folder;
    juce::String author;                   ///< who made a trace, never empty; a pack's folder; the pack of a preset
    juce::String profilePack, profileName; ///< the pack preset that a user preset was made from, as stored
    TraceTexts traceTexts;
};

/** The stored presets, traces and packs, as every table shows them. Never waits for a pack. Message thread only. */
class BrowserLibrary
{
public:
    using ProgramVisitor = std::function<void (const BrowserItem&, const Halden::Program&)>;

    explicit BrowserLibrary (const BrowserContext& browserContext) : context (browserContext) {}

    ProgramBankManager& getManager (ProgramType type) const { return store->getManager (type); }
    KorvexProfilesManager& getProfilesManager() const { return *profiles; }

    /** Null for an unknown pack. */
    const ProgramBankReference* findPack (const std::string& packName) const;

    /** Null unless the pack is installed. */
    const Halden::ProgramBank* findPackBank (const std::string& packName) const;

    /** Null when it is gone. Not to be kept. */
    const Halden::Program* findProgram (const BrowserItem& item) const;

    /** Both visit in byte order of the names and leave out the programs named "Default"; the first, that bank too. */
    void forEachProgram (ProgramType type, const ProgramVisitor& visit) const;
    void forEachProgramInFolder (ProgramType type, const std::string& folder, const ProgramVisitor& visit) const;

    /** Visits nothing unless the pack is installed. */
    void forEachPackPreset (const std::string& packName, const ProgramVisitor& visit) const;

    /** The one place where the tables' texts are read. The trace texts of a trace are those that apply to its type;
        those of a user preset are the texts of the pack preset that it was made from. */
    ItemTexts describe (const BrowserItem& item, const Halden::Program& program, Unquoting) const;

    bool isFavourite (const BrowserItem& item) const;

    /** Changes when pack presets' marks may have changed elsewhere: a sign-in, the database or the exchange. */
    int countOutsideFavouriteChanges() const;

    /** The mark changes at once and never waits for the database. When it cannot be stored it stays or turns back
        as it was, and onFailure gets the error's text on the message thread, now or later. */
    void setFavourite (const BrowserItem& item, bool favourite,
                       std::function<void (const juce::String& error)> onFailure) const;

    /** Whether it is the current program or, for a pack's preset, the current program's profile. */
    bool isLoaded (const BrowserItem& item) const;

    /** The pack preset that the current program was made from. */
    BrowserItem getCurrentProfile() const;

    void load (const BrowserItem& item, bool intoSecondCompressor = false) const;

    static juce::String getText (const Halden::Program& program, const char* metadataKey);

    static juce::String getTypeLabel (ProgramType type) { return getProgramTypeEntry (type).label; }

    static constexpr std::array traceTypes { ProgramType::userTrace, ProgramType::compressorTrace,
                                             ProgramType::tracerModel };

private:
    TraceTexts getTraceTexts (const BrowserItem& item, const Halden::Program& program, bool unquote) const;

    const BrowserContext context;
    const juce::SharedResourcePointer<ProgramBankManagerStore> store;
    const juce::SharedResourcePointer<KorvexProfilesManager> profiles;
};
