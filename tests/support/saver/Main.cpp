// test_saver NAME ROUNDS: holds an instance of the plug-in, and saves presets, traces, settings and database rows side
// by side, that many times each. It fails as soon as a save does, or when it finds the settings unreadable.
#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/ProductFolders.h"
#include "korvex/product/keys/ProgramKeys.h"
#include "korvex/settings/KorvexGlobalSettings.h"
#include "lumen/storage/DbStorage.h"
#include "platform/Folders.h"
#include "support/saver/SavedData.h"

#include <iostream>
#include <latch>

namespace
{
void require (const juce::String& error)
{
    if (error.isEmpty())
        return;

    std::cerr << "Failed: " << error << std::endl;
    std::_Exit (EXIT_FAILURE);
}

void savePrograms (KorvexProfilerAudioProcessor& processor, const std::string& ownName)
{
    const auto& preset = processor.currentProgram;
    auto trace = preset;
    trace.setMetadataValue (ProgramKeys::tracerPresetType, ProgramValues::signalChainPreset);

    for (const auto& name : { ownName, std::string (SavedData::contestedProgram) })
    {
        auto& store = *processor.bankStore;
        require (store.getUserPresetsManager().saveProgram (preset, SavedData::bank, name, { .overwrite = true }));
        require (store.getUserTracesManager().saveProgram (trace, SavedData::bank, name, { .overwrite = true }));
    }
}

void saveSettings (KorvexGlobalSettings& settings)
{
    auto& table = settings.getTableSettings (KorvexGlobalSettings::Browser::packs);
    table.setColumn ({ .id = SavedData::columnId }, false);

    require (table.persist().getErrorMessage());
    require (settings.load().getErrorMessage());
}

/** False while another process keeps the database to itself. */
bool tryToCountUp()
{
    const auto storage = DbStorage::create (getDatabaseFile().getFullPathName().toStdString());

    if (storage == nullptr)
        return false;

    const DbStorage::ExclusiveTransaction transaction (*storage);

    if (! transaction.began())
        return false;

    const auto count = storage->readNamespace (SavedData::databaseUser, SavedData::counterNamespace).value_or ("0");
    storage->writeNamespace (SavedData::databaseUser, SavedData::counterNamespace,
                             std::to_string (std::stoi (count) + 1), false);
    return true;
}

/** Fails, rather than waits on, a database that the other process never lets go of or that never opens. */
void countUp()
{
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 60s;

    while (! tryToCountUp())
        if (std::chrono::steady_clock::now() > deadline)
            require ("The database stayed closed");
}

/** The base folders of the test that started this process, which on Windows it does not inherit. */
void takeBaseFolders()
{
    juce::StringArray folders;
    folders.addLines (juce::SystemStats::getEnvironmentVariable (SavedData::foldersVariable, {}));

    if (folders.size() == 3)
        platform::setBaseFolders (platform::BaseFolders { platform::toPath (folders[0].toStdString()),
                                                          platform::toPath (folders[1].toStdString()),
                                                          platform::toPath (folders[2].toStdString()) });
}

void saveSideBySide (const std::string& name, int numRounds)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    takeBaseFolders();
    KorvexProfilerAudioProcessor processor;
    const auto settings = KorvexGlobalSettings::getInstance();

    const std::function<void()> saves[] { [&] { savePrograms (processor, name); }, [&] { saveSettings (*settings); },
                                          countUp };
    std::latch firstSaves (std::ssize (saves));

    const auto repeat = [&] (const std::function<void()>& save)
    {
        save();
        firstSaves.count_down();

        for (int round = 1; round < numRounds; ++round)
            save();
    };

    std::vector<std::jthread> threads;

    for (const auto& save : saves)
        threads.emplace_back (repeat, save);

    firstSaves.wait();
    std::cout << SavedData::underWayLine << std::endl;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3)
        return EXIT_FAILURE;

    saveSideBySide (argv[1], std::stoi (argv[2]));
    std::cout << SavedData::finishedLine << std::endl;
}
