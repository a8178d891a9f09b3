/*
 * Answers the tables' questions about stored items by sending each to one of two sources. An item
 * with a type belongs to that type's bank manager; one without is a pack's preset and is reached
 * through the profiles manager, where the pack may be unknown or have no bank yet. Lookups give
 * null in such cases, and the callers here turn that into empty texts or no action. Texts, hearts,
 * the loaded test and loading all branch on whether the type is set, so a new kind of item must be
 * handled in each.
 */
#include "ui/browsers/BrowserLibrary.h"

#include "halden/juce_ext/Conversions.h"
#include "korvex/product/keys/ProgramKeys.h"
#include "lumen/storage/FavouritesNamespace.h"

using Halden::juce_ext::toJuceString;
using ProgramValues::defaultName;

namespace
{
// One metadata key, and whether its text means anything for a compressor trace and for a tracer
// model.
struct TraceField
{
    const char* key;
    bool describesCompressor, describesModel;
};

// The rows follow the order of the headings named at TraceTexts, because getTraceTexts uses one
// index for both arrays. The size comes from TraceTexts, so a row too few would still compile and
// leave a null key.
constexpr std::array<TraceField, std::tuple_size_v<TraceTexts>> traceFields { {
    { ProgramKeys::traceCategory, false, false },
    { ProgramKeys::tracePreamp, false, true },
    { ProgramKeys::traceCompressor, true, false },
    { ProgramKeys::traceMasterEq, false, false },
    { ProgramKeys::traceEffect, false, false },
    { ProgramKeys::traceNotes, true, true },
} };

// Compressor traces keep "Dynamics" and "Notes", tracer models "Color" and "Notes". Any other
// type, and a pack preset with no type, keeps all six.
bool appliesTo (const TraceField& field, std::optional<ProgramType> type)
{
    if (type == ProgramType::compressorTrace)
        return field.describesCompressor;

    return type != ProgramType::tracerModel || field.describesModel;
}

// Left without a type so that findProgram searches the packs, and so that the result can equal a
// pack preset's item.
BrowserItem getProfileOf (const Halden::Program& program)
{
    return { std::nullopt, program.getMetadataText (ProgramKeys::profilePack),
             program.getMetadataText (ProgramKeys::profileName) };
}
} // namespace

const ProgramBankReference* BrowserLibrary::findPack (const std::string& packName) const
{
    const auto index = profiles->indexOfPack (packName);
    return index >= 0 ? &profiles->getPack (index) : nullptr;
}

const Halden::ProgramBank* BrowserLibrary::findPackBank (const std::string& packName) const
{
    const auto* pack = findPack (packName);
    return pack != nullptr ? pack->getBank() : nullptr;
}

const Halden::Program* BrowserLibrary::findProgram (const BrowserItem& item) const
{
    if (item.type)
        return getManager (*item.type).findProgram (item.folder, item.name);

    const auto* bank = findPackBank (item.folder);
    const auto index = bank != nullptr ? bank->indexOfProgram (item.name) : -1;
    return index >= 0 ? &bank->getProgram (index) : nullptr;
}

void BrowserLibrary::forEachProgram (ProgramType type, const ProgramVisitor& visit) const
{
    // The "Default" bank is skipped only here; forEachProgramInFolder does visit it when it is
    // asked for by name.
    for (const auto& [folder, programs] : getManager (type).getBanks())
        if (folder != defaultName)
            forEachProgramInFolder (type, folder, visit);
}

void BrowserLibrary::forEachProgramInFolder (ProgramType type, const std::string& folder,
                                             const ProgramVisitor& visit) const
{
    const auto& banks = getManager (type).getBanks();

    if (const auto bank = banks.find (folder); bank != banks.end())
        for (const auto& [name, program] : bank->second)
            if (name != defaultName)
                visit ({ type, folder, name }, program);
}

void BrowserLibrary::forEachPackPreset (const std::string& packName, const ProgramVisitor& visit) const
{
    // Goes by the bank's own index and, unlike the two visitors above, leaves out no name.
    if (const auto* bank = findPackBank (packName))
        for (int index = 0; index < bank->getNumPrograms(); ++index)
            visit ({ std::nullopt, packName, bank->getProgram (index).getName() }, bank->getProgram (index));
}

ItemTexts BrowserLibrary::describe (const BrowserItem& item, const Halden::Program& program, Unquoting unquoting) const
{
    const auto spell = [] (juce::String text, bool unquote) { return unquote ? text.unquoted() : text; };
    const auto areNamesUnquoted = unquoting == Unquoting::all, areDescriptionsUnquoted = unquoting != Unquoting::none;

    ItemTexts texts { .name = spell (toJuceString (item.name), areNamesUnquoted),
                      .folder = spell (toJuceString (item.folder), areNamesUnquoted),
                      .traceTexts = getTraceTexts (item, program, areDescriptionsUnquoted) };

    if (item.type == ProgramType::userPreset)
    {
        texts.profilePack = getText (program, ProgramKeys::profilePack);
        texts.profileName = getText (program, ProgramKeys::profileName);
        texts.author = texts.profilePack;
    }
    else if (item.type)
    {
        const auto userName = spell (toJuceString (program.getUserName()), areDescriptionsUnquoted);
        // Tested after the unquoting, so a stored name of two quote marks and nothing else also
        // gets the fallback once descriptions are unquoted.
        texts.author = userName.isEmpty() ? "Unknown Username" : userName;
    }
    else
    {
        texts.author = texts.folder;
    }

    return texts;
}

TraceTexts BrowserLibrary::getTraceTexts (const BrowserItem& item, const Halden::Program& program, bool unquote) const
{
    // A user preset borrows the texts of its pack preset. The profile has no type, so the inner
    // call cannot come back to this branch. A profile folder of "Default", or a preset that is not
    // found, gives six empty texts.
    if (item.type == ProgramType::userPreset)
    {
        const auto profile = getProfileOf (program);
        const auto* source = profile.folder != defaultName ? findProgram (profile) : nullptr;
        return source != nullptr ? getTraceTexts (profile, *source, unquote) : TraceTexts();
    }

    TraceTexts texts;

    for (size_t index = 0; index < texts.size(); ++index)
    {
        const auto stored = getText (program, traceFields[index].key);
        const auto text = unquote ? stored.unquoted() : stored;
        // Only a trace's "Default" is blanked; a pack preset shows it as a text. The test sees the
        // text after any unquoting, so "Default" stored within quote marks is blanked only when
        // unquote is set.
        const auto isUnsetInTrace = item.type.has_value() && text == defaultName;

        if (appliesTo (traceFields[index], item.type) && ! isUnsetInTrace)
            texts[index] = text;
    }

    return texts;
}

bool BrowserLibrary::isFavourite (const BrowserItem& item) const
{
    // When the manager has no answer for the program, it counts as not marked.
    if (item.type)
        return getManager (*item.type).isProgramFavourited (item.folder, item.name).value_or (false);

    return profiles->hasPack (item.folder)
           && FavouritesNamespace (item.folder).isFavourite (item.name, context.lumenManager.getSyncConfigManager());
}

int BrowserLibrary::countOutsideFavouriteChanges() const
{
    return context.lumenManager.getSyncConfigManager().countOutsideChanges();
}

void BrowserLibrary::setFavourite (const BrowserItem& item, bool favourite,
                                   std::function<void (const juce::String& error)> onFailure) const
{
    if (item.type)
    {
        // Here the error comes back as the result, so onFailure runs before this call returns.
        if (const auto error = getManager (*item.type).setProgramFavourited (item.folder, item.name, favourite);
            error.isNotEmpty() && onFailure)
            onFailure (error);
    }
    else if (profiles->hasPack (item.folder))
    {
        // Captures onFailure by value and not the library, so a late error can be told after the
        // library is gone; the caller's callback must itself guard what it refers to. As callAsync
        // posts the call, onFailure runs later even if the error is known at once.
        const auto tellOnMessageThread = [onFailure] (const std::string& error)
        {
            if (onFailure)
                juce::MessageManager::callAsync ([onFailure, text = toJuceString (error)] { onFailure (text); });
        };

        FavouritesNamespace (item.folder)
            .setFavourite (item.name, favourite, context.lumenManager.getSyncConfigManager(), tellOnMessageThread);
    }
}

bool BrowserLibrary::isLoaded (const BrowserItem& item) const
{
    if (! item.type)
        return item == getCurrentProfile();

    const auto& current = context.processor.currentProgram;
    // Different types can use the same name and folder, for instance a user preset and a trace, so
    // the type's manager must also accept the current program.
    return current.getName() == item.name && current.getBank() == item.folder
           && getManager (*item.type).acceptsProgram (current);
}

BrowserItem BrowserLibrary::getCurrentProfile() const
{
    return getProfileOf (context.processor.currentProgram);
}

void BrowserLibrary::load (const BrowserItem& item, bool intoSecondCompressor) const
{
    constexpr bool notifyHost = true;

    // A typed item goes to the host unchecked, and the host may ask the user first. A pack preset
    // that is gone is passed over silently, and intoSecondCompressor has no effect on one that is
    // found.
    if (item.type)
        context.host.loadPreset (*item.type, item.folder, item.name, intoSecondCompressor);
    else if (findProgram (item) != nullptr)
        context.profileLoader.loadProfileFromPack (item.folder, item.name, notifyHost);
}

juce::String BrowserLibrary::getText (const Halden::Program& program, const char* metadataKey)
{
    return toJuceString (program.getMetadataText (metadataKey));
}
