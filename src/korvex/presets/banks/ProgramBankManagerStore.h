#pragma once

#include "korvex/presets/banks/ProgramBankManager.h"
#include "korvex/product/ProgramTypes.h"

/** The process's four bank managers, one for each program type. Hold it in a juce::SharedResourcePointer.
    Construction reads every stored program, and gives the three trace types the same folders. */
class ProgramBankManagerStore
{
public:
    ProgramBankManagerStore();

    ProgramBankManager& getUserPresetsManager() { return userPresets; }
    ProgramBankManager& getUserTracesManager() { return userTraces; }
    ProgramBankManager& getCompressorTracesManager() { return compressorTraces; }
    ProgramBankManager& getTracerModelsManager() { return tracerModels; }

    ProgramBankManager& getManager (ProgramType type) { return *getAllManagers().at (static_cast<size_t> (type)); }

    /** The type of one of this store's managers. */
    ProgramType getTypeOf (const ProgramBankManager& manager);

    /** Both in type order. */
    std::vector<ProgramBankManager*> getAllManagers()
    {
        return { &userPresets, &userTraces, &compressorTraces, &tracerModels };
    }
    std::vector<ProgramBankManager*> getTraceManagers() { return { &userTraces, &compressorTraces, &tracerModels }; }

    /** Creates the folder for each trace type that lacks it, as far as that is possible. */
    void createTraceFolder (const std::string& bank);

private:
    ProgramBankManager userPresets, userTraces, compressorTraces, tracerModels;
};

/** The type whose folder has exactly that name, such as "User Traces". */
std::optional<ProgramType> findBankTypeByName (const std::string& folderName);
