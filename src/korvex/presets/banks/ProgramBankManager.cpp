/*
 * Mirrors a root folder in memory, with sub-folders as banks and readable files as programs, and
 * converts programs to file bytes and back. Loading runs from the folder listing through
 * decodePayload and the JSON parser into a copy of the prototype, which then takes its name and
 * bank from the path. The mutex covers changes of the map and copyProgram; the other lookups read
 * without it and belong on the thread that makes the changes.
 */
#include "korvex/presets/banks/ProgramBankManager.h"

#include "halden/core/encoding/AES.h"
#include "halden/juce_ext/Conversions.h"
#include "korvex/presets/banks/ProgramFileLimits.h"
#include "korvex/product/ProgramUpdateHandler.h"
#include "korvex/product/keys/PresetBrowserUtils.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "platform/SafeNames.h"

#include <iostream>

using namespace Halden;
using namespace Halden::juce_ext;

namespace
{
using Clock = std::chrono::steady_clock;

void printTimeSince (Clock::time_point start, const char* step)
{
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds> (Clock::now() - start);
    std::cout << step << " took: " << elapsed.count() << "ms" << std::endl;
}

/** Where a file lies decides what its program is called. The file itself stays as it is. */
void correctIdentity (Program& program, const std::string& bank, const std::string& name)
{
    if (program.getName() != name)
        std::cout << "Loaded program file '" << name << "' with mismatched name '" << program.getName()
                  << "'. Correcting... " << std::endl;

    if (program.getBank() != bank)
        std::cout << "Loaded program file from folder '" << bank << "' with mismatched bank name '" << program.getBank()
                  << "'. Correcting... " << std::endl;

    program.setName (name);
    program.setBank (bank);
}
} // namespace

ProgramBankManager::ProgramBankManager (const juce::File& rootFolder, std::string fileExtension,
                                        const Program& prototypeProgram, TypeFilter filter,
                                        const juce::File& legacyFolder, const std::string& legacyExtension)
    : root (toPath (rootFolder)),
      extension (std::move (fileExtension)),
      prototype (prototypeProgram),
      typeFilter (std::move (filter)),
      isProtected (false)
{
    const auto start = Clock::now();

    // The import has to come before the reload, which then picks up the new files like any others.
    if (legacyFolder.isDirectory())
        importLegacyFolder (toPath (legacyFolder), legacyExtension);

    reloadFromDisk();
    printTimeSince (start, "ProgramBankManager(2)");
}

ProgramBankManager::ProgramBankManager (const juce::File& rootFolder, std::string fileExtension,
                                        const Program& prototypeProgram, TypeFilter filter, std::string key)
    : root (toPath (rootFolder)),
      extension (std::move (fileExtension)),
      prototype (prototypeProgram),
      typeFilter (std::move (filter)),
      isProtected (true),
      fileKey (std::move (key))
{
    const auto start = Clock::now();
    reloadFromDisk();
    printTimeSince (start, "ProgramBankManager(1)");
}

void ProgramBankManager::reloadFromDisk()
{
    changeBanks ([this] { banks.clear(); });

    // A name that getBankPath refuses turns into an empty path, which is no directory, so loadBank
    // can rely on its bank having a path.
    for (const auto& bank : listChildNames (root))
        if (const auto folder = getProgramFile (bank, {}); folder.isDirectory() && ! folder.isHidden())
            loadBank (bank);
}

void ProgramBankManager::loadBank (const std::string& bank)
{
    // The bank is built apart and moved in whole, so the lock is not held while files are read,
    // and copyProgram never meets a half-loaded bank. A folder without a readable program still
    // becomes an empty bank.
    Bank programs;

    for (const auto& name : listFileStems (*getBankPath (bank), extension))
    {
        const auto file = getProgramPath (bank, name);
        auto payload = file ? platform::readFile (*file, maximumProgramFileBytes) : std::nullopt;

        // A stem that was loaded before is passed over: try_emplace would hand back the finished
        // entry, and a failed read would then erase it.
        if (! payload || programs.contains (name))
            continue;

        // Read in place: a program is costly to copy.
        auto& program = programs.try_emplace (name, prototype).first->second;

        if (! readPayload (std::move (*payload), program))
        {
            programs.erase (name);
            continue;
        }

        // The order matters: updateProgramVersion passes the program's own bank back in, so the
        // bank must be right by then, and the defaults are stored from the finished program.
        correctIdentity (program, bank, name);
        updateProgramVersion (program);
        program.storeCurrentAsDefaults();
    }

    changeBanks ([&] { banks[bank] = std::move (programs); });
}

void ProgramBankManager::changeBanks (const std::function<void()>& change)
{
    // The mutex is not recursive, so a change must not call copyProgram or changeBanks itself.
    const std::scoped_lock lock (banksMutex);
    change();
}

Result ProgramBankManager::updateProgramVersion (Program& program) const
{
    // The number is only ever raised: if the present version is 3, a program of version 2 becomes
    // 3 and one of version 5 stays at 5. The contents are not migrated here, so parsing with the
    // update handler has to come first.
    program.setBankAndVersion (program.getBank(), std::max (program.getVersion(), properties->getProgramVersion()));
    return Result::success();
}

juce::StringArray ProgramBankManager::getBankNames() const
{
    juce::StringArray names;

    for (const auto& [bank, programs] : banks)
        names.add (toJuceString (bank));

    return names;
}

const Program* ProgramBankManager::findProgram (const std::string& bank, const std::string& name) const
{
    const auto programs = banks.find (bank);

    if (programs == banks.end())
        return nullptr;

    const auto program = programs->second.find (name);
    return program != programs->second.end() ? &program->second : nullptr;
}

std::optional<Program> ProgramBankManager::copyProgram (const std::string& bank, const std::string& name) const
{
    // Held until the return value is built, so the entry cannot be changed or erased during the
    // copy.
    const std::scoped_lock lock (banksMutex);
    const auto* program = findProgram (bank, name);
    return program != nullptr ? std::optional (*program) : std::nullopt;
}

bool ProgramBankManager::containsProgram (const std::string& bank, const std::string& name) const
{
    return findProgram (bank, name) != nullptr;
}

bool ProgramBankManager::isManagedProgram (const Program& program) const
{
    // The lookup goes by bank and name alone, so a program whose values differ from the stored
    // ones still counts as managed.
    return containsProgram (program.getBank(), program.getName()) && acceptsProgram (program);
}

std::optional<bool> ProgramBankManager::isProgramFavourited (const std::string& bank, const std::string& name) const
{
    const auto* program = findProgram (bank, name);
    // An empty result means there is no such program, which callers must keep apart from a stored
    // false.
    return program != nullptr ? std::optional (program->isFavourite()) : std::nullopt;
}

juce::File ProgramBankManager::getFolder() const
{
    return toJuceFile (root);
}

juce::File ProgramBankManager::getProgramFile (const std::string& bank, const std::string& name) const
{
    if (bank.empty() && name.empty())
        return getFolder();

    return toJuceFile ((name.empty() ? getBankPath (bank) : getProgramPath (bank, name)).value_or (Path()));
}

std::optional<platform::Path> ProgramBankManager::getBankPath (const std::string& bank) const
{
    // A folder whose name starts with a dot is hidden, and would not be listed again.
    if (root.empty() || bank.starts_with ('.'))
        return std::nullopt;

    return platform::joinName (root, bank);
}

std::optional<platform::Path> ProgramBankManager::getProgramPath (const std::string& bank,
                                                                  const std::string& name) const
{
    const auto folder = getBankPath (bank);

    if (! folder || ! platform::isSafeName (name))
        return std::nullopt;

    return platform::joinName (*folder, name + "." + extension);
}

std::unique_ptr<Program::BackwardCompatibilityHandler> ProgramBankManager::createUpdateHandler()
{
    constexpr bool useProfileLayout = false;
    return ProgramUpdateHandler::create (useProfileLayout);
}

bool ProgramBankManager::readPayload (std::string payload, Program& program) const
{
    const auto text = decodePayload (std::move (payload));
    // The temporary handler lives until the end of the full expression, so the raw pointer stays
    // valid during the parse. On false, loadBank and parseProgram both throw the program away.
    return text && program.fromJsonText (*text, createUpdateHandler().get());
}

std::optional<Program> ProgramBankManager::parseProgram (const juce::MemoryBlock& payload) const
{
    // Starts from the prototype as loadBank does, but leaves out its later steps: identity,
    // version number and defaults stay as the parse left them.
    std::optional<Program> program (prototype);

    // Built from the byte range rather than as a C string, since an encrypted payload may contain
    // zero bytes.
    if (! readPayload ({ payload.begin(), payload.end() }, *program))
        program.reset();

    return program;
}

std::optional<juce::MemoryBlock> ProgramBankManager::serialiseProgram (const Program& program) const
{
    const auto payload = encodePayload (program.toJsonText());
    return payload ? std::optional (juce::MemoryBlock (payload->data(), payload->size())) : std::nullopt;
}

std::optional<std::string> ProgramBankManager::encodePayload (std::string text) const
{
    if (! isProtected)
        return text;

    // Without a key a protected manager yields nothing rather than falling back to plain text.
    if (fileKey.empty())
        return std::nullopt;

    // A fresh vector for each call gives equal texts different payloads, so file bytes cannot show
    // whether a program has changed. It goes in front of the encrypted text, where decodePayload
    // expects it.
    AES::Block iv;
    platform::fillWithRandomBytes (iv);
    return std::string (iv.begin(), iv.end()) + AES::encryptCbc (text, AES::toBlock (fileKey), iv);
}

std::optional<std::string> ProgramBankManager::decodePayload (std::string payload) const
{
    constexpr auto blockSize = sizeof (AES::Block);

    if (! isProtected)
        return payload;

    // At least one block must follow the vector, and blocks must be whole. With blocks of 16
    // bytes, a payload of 16 is refused as a bare vector and one of 40 because 8 are left over,
    // while 48 gives the vector and 32 bytes to decrypt.
    if (fileKey.empty() || payload.size() <= blockSize || payload.size() % blockSize != 0)
        return std::nullopt;

    return AES::decryptCbc (std::string_view (payload).substr (blockSize), AES::toBlock (fileKey),
                            AES::toBlock (payload));
}

void ProgramBankManager::broadcastTreeUpdate (const std::optional<std::string>& bank) const
{
    const std::string message = PresetBrowserUtils::presetsTreeUpdatedMessage;
    // For a bank called Bass the message ends in " | Bass". Listeners are called later from the
    // message queue, so the tree may have changed again by then.
    sendActionMessage (toJuceString (bank ? message + " | " + *bank : message));
}
