/*
 * Times the construction of a ProgramBankManagerStore after filling the user presets folder with
 * generated programs, and reports the resident memory that it added. The folder must be written
 * before the first memory reading, and it is deleted as a whole at the end.
 */
#include "Benchmark.h"
#include "korvex/presets/banks/ProgramBankManagerStore.h"
#include "korvex/product/ProductFolders.h"
#include "korvex/product/PrototypeProgram.h"

#include <fstream>

namespace
{
constexpr int numBanks = 20, presetsPerBank = 100;

void writeLibrary()
{
    auto program = getPrototypeProgram();
    juce::Random random (1);

    // Index 250 becomes "Preset 250" in "Bank 2", so no two programs share a file.
    for (int index = 0; index < numBanks * presetsPerBank; ++index)
    {
        program.setBank ("Bank " + std::to_string (index / presetsPerBank));
        program.setName ("Preset " + std::to_string (index));

        for (int parameter = 0; parameter < program.getNumParameters(); ++parameter)
            program.setParameterValue (parameter, random.nextFloat());

        const auto file = getUserPresetsFolder().getChildFile (program.getBank() + "/" + program.getName() + ".kxup");
        file.getParentDirectory().createDirectory();
        std::ofstream (file.getFullPathName().toStdString()) << program.toJsonText();
    }
}

void measureLibraryLoad()
{
    writeLibrary();

    const auto memoryBefore = bench::getResidentMegabytes();
    // Declared outside the timed lambda, so that the store is still alive when the memory is read
    // again.
    std::optional<ProgramBankManagerStore> store;
    const auto seconds = bench::measureCpuSeconds ([&] { store.emplace(); }, 1);

    bench::report ("library-load", seconds * 1000, "ms");
    bench::report ("library-memory", bench::getResidentMegabytes() - memoryBefore, "MB");
    getUserPresetsFolder().deleteRecursively();
}

const bench::Benchmark libraryLoad ("library-load", measureLibraryLoad);
} // namespace
