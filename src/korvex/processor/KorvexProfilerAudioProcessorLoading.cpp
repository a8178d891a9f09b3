#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/processor/MessageThreadPause.h"

#include "halden/core/timing/Stopwatch.h"
#include "korvex/product/ProgramUpdateHandler.h"
#include "korvex/product/keys/ProgramKeys.h"

using Halden::Json;
using Halden::Program;
using Halden::Result;

namespace
{
constexpr auto typographicApostrophe = "\xe2\x80\x99";
constexpr auto typographicClosingQuote = "\xe2\x80\x9d";

// The largest state that a program makes, with the largest neural model and a matching EQ of both channels, holds about
// a megabyte. One many times larger is no program's, and reading it would hold up the host's thread for a second and
// more: it is not read at all.
constexpr std::size_t longestStateBytes = 16 * 1024 * 1024;

std::optional<Json> parseUpToNul (std::string_view bytes)
{
    return Halden::json::parse (bytes.substr (0, bytes.find ('\0')));
}

void replaceFirst (std::string& text, char character, const char* replacement)
{
    if (const auto position = text.find (character); position != std::string::npos)
        text.replace (position, 1, replacement);
}
} // namespace

void KorvexProfilerAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto size = data != nullptr ? static_cast<std::size_t> (std::max (sizeInBytes, 0)) : 0;
    auto document = readStateDocument ({ static_cast<const char*> (data), size });

    // The plug-in starts from its default program then, and says so the next time it is seen.
    if (! document)
    {
        document.emplace();
        Program::createFromPrototype (defaultProgramName, prototypeProgram).toJson (*document);
        editorNotifier.postUnreadableState();
    }

    std::optional<MessageThreadPause> pause;
    std::unique_lock lock (restoreMutex);

    // Hosts restore on any thread, and an open editor reads the program and the undo history without a lock.
    if (isEditorOpen())
    {
        lock.unlock(); // the message thread may need it before it can pause
        pause.emplace();
        lock.lock();
    }

    restoreState (*document);
}

void KorvexProfilerAudioProcessor::restoreState (const Json& document)
{
    for (const auto& [key, value] : Halden::json::getObject (document, sessionMetadataMember).items())
        setSessionMetadataChecked (key, value);

    Program restored (prototypeProgram);

    if (! restored.fromJson (document, createProgramUpdateHandler().get()))
        return;

    restored.setBankAndVersion (restored.getBank(),
                                std::max (restored.getVersion(), getDescriptor().getProgramVersion()));
    loadProgram (restored);

    if (! equalsStoredPreset (restored))
        currentProgram.setModified();
}

std::optional<Json> KorvexProfilerAudioProcessor::readStateDocument (std::string_view bytes) const
{
    if (bytes.size() > longestStateBytes)
        return std::nullopt;

    if (auto document = parseUpToNul (bytes))
        return std::move (*document);

    Halden::juce_ext::AudioApplicationStateEncryptor::Bytes encrypted, decrypted;
    encrypted.copyFrom (reinterpret_cast<const unsigned char*> (bytes.data()), std::ssize (bytes));

    if (stateEncryptor->decrypt (encrypted, decrypted))
    {
        const auto* text = reinterpret_cast<const char*> (decrypted.data());

        if (auto document = parseUpToNul ({ text, static_cast<std::size_t> (decrypted.size()) }))
            return std::move (*document);
    }

    return std::nullopt;
}

bool KorvexProfilerAudioProcessor::equalsStoredPreset (const Program& program) const
{
    for (const auto* manager : { &bankStore->getUserPresetsManager(), &bankStore->getUserTracesManager() })
        if (const auto stored = manager->copyProgram (program.getBank(), program.getName()))
            if (manager->acceptsProgram (program))
                return stored->toJsonText() == program.toJsonText();

    return false;
}

std::unique_ptr<Program::BackwardCompatibilityHandler> KorvexProfilerAudioProcessor::createProgramUpdateHandler()
{
    return ProgramUpdateHandler::create (false);
}

void KorvexProfilerAudioProcessor::reloadCurrentProgram()
{
    const std::scoped_lock lock (restoreMutex);
    applyEngineOnlyValues();
    engineBinding.replaceUnknownResponses();

    const Halden::Stopwatch stopwatch;
    AudioApplication::reloadCurrentProgram();

    std::cout << "Halden::juce_ext::AudioApplication::reloadCurrentProgram took " << stopwatch.getMilliseconds()
              << " ms" << std::endl;
}

// A program holds no copy of its profile's matching EQ, so that is fetched from the pack at every load.
void KorvexProfilerAudioProcessor::applyEngineOnlyValues()
{
    const auto reference = ProfileReference::parse (currentProgram.getMetadataText (ProgramKeys::profileReference));

    if (reference && loadProfileByName (reference->pack, reference->profile, false))
        return;

    const bool hasOwnMatchingEq =
        ! reference
        && currentProgram.getMetadataText (ProgramKeys::tracerPresetType) == ProgramValues::signalChainPreset;

    profileLoader.setOwnMatchingEq (hasOwnMatchingEq ? currentProgram.getMetadataText (ProgramKeys::matchingEq) : "");
}

void KorvexProfilerAudioProcessor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    reloadCurrentProgram();
}

Result KorvexProfilerAudioProcessor::loadProfile (const Program& profile, bool notifyHost)
{
    const std::scoped_lock lock (restoreMutex);

    profileLoader.load (profile, notifyHost);
    sendActionMessage (profileLoadedMessage);
    editorNotifier.postProfileLoaded();

    return Result::success();
}

Result KorvexProfilerAudioProcessor::loadProfileByName (const std::string& packName, const std::string& profileName,
                                                        bool notifyHost)
{
    if (! profilesManager->hasPack (packName))
        return Result::failure ("Pack not found");

    if (const auto* profile = findProfile (packName, profileName))
        return loadProfile (*profile, notifyHost);

    return Result::failure ("Preset not found in selected Pack");
}

const Program* KorvexProfilerAudioProcessor::findProfile (const std::string& packName,
                                                          const std::string& profileName) const
{
    const int packIndex = profilesManager->indexOfPack (packName);

    if (packIndex < 0)
        return nullptr;

    const auto& bank = profilesManager->getPackBank (packIndex);
    const int index = bank.indexOfProgram (profileName);
    return index >= 0 ? &bank.getProgram (index) : nullptr;
}

bool KorvexProfilerAudioProcessor::hasProfileInPack (const std::string& packName, const std::string& profileName)
{
    // Packs spell their names with typographic quotes, and the service with straight ones.
    auto name = profileName;
    replaceFirst (name, '\'', typographicApostrophe);
    replaceFirst (name, '"', typographicClosingQuote);

    return findProfile (packName, name) != nullptr;
}

void KorvexProfilerAudioProcessor::loadProfileFromPack (const std::string& packName, const std::string& profileName,
                                                        bool notifyHost)
{
    loadProfileByName (packName, profileName, notifyHost);
}
