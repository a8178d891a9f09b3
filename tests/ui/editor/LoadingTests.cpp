/*
 * Loads stored presets, traces and models through the editor or the processor and checks what
 * reaches the chain, the parameters and the metadata. The fixture starts with three modules, so a
 * program for another module has to bring that module along. The store helper saves a program with
 * four recognisable values in the folder "Mine"; a test then loads it by type, folder and name.
 */
#include "korvex/presets/PresetFixtures.h"
#include "korvex/product/ParameterIndex.h"
#include "ui/editor/EditorTest.h"

using namespace support;
using enum ModuleId;

namespace
{
class Loading : public EditorTest
{
protected:
    Loading()
    {
        setChain ({ eq1, compressor, limiter });
        open();
    }

    void store (ProgramType type, const std::string& name)
    {
        auto trace = makeProgram (0.5f, type == ProgramType::tracerModel ? ProgramValues::modelPreset
                                                                         : ProgramValues::compressorPreset);

        // Writes 1/8 to 4/8 into four neighbouring parameters, the same numbers as in
        // tracedValues. Eighths are exact as floats, so the tests may compare them for equality.
        for (int index = 126; index <= 129; ++index)
            trace.setParameterValue (index, (float) (index - 125) / 8.0f);

        ASSERT_EQ (processor.bankStore->getManager (type).saveProgram (trace, "Mine", name), "");
    }

    std::vector<float> getFourValuesFrom (int first)
    {
        return { plugin.get (first), plugin.get (first + 1), plugin.get (first + 2), plugin.get (first + 3) };
    }

    const std::vector<float> tracedValues { 0.125f, 0.25f, 0.375f, 0.5f };
};
} // namespace

TEST_F (Loading, ACompressorTraceBringsItsModuleIntoTheChain)
{
    store (ProgramType::compressorTrace, "Glue");
    // With true the trace goes to the second compressor, whose values start at 187. The shorter
    // call below goes to the first one, at 132.
    editor->loadPreset (ProgramType::compressorTrace, "Mine", "Glue", true);

    EXPECT_EQ (processor.getProgramMetadata (ProgramKeys::compressor2Model), "Ref|Mine|Glue");
    EXPECT_EQ (getFourValuesFrom (187), tracedValues);
    EXPECT_EQ (getChain(), (Chain { eq1, compressor, limiter, compressor2 }));

    // A single undo has to take the added module out again.
    processor.undoRedoHandler.undo();
    EXPECT_EQ (getChain(), (Chain { eq1, compressor, limiter }));
}

TEST_F (Loading, ACompressorTraceSwitchesItsModuleOn)
{
    store (ProgramType::compressorTrace, "Glue");
    // Switched off beforehand, so that the 1 read at the end must come from loading the trace.
    plugin.set (ParameterIndex::compressorStatus, 0.0f);
    editor->loadPreset ({ ProgramType::compressorTrace, "Mine", "Glue" });

    EXPECT_EQ (getFourValuesFrom (132), tracedValues);
    EXPECT_EQ (plugin.get (ParameterIndex::compressorStatus), 1.0f);
}

TEST_F (Loading, ADownloadedModelGoesIntoTheColourModule)
{
    store (ProgramType::tracerModel, "Amp");
    processor.showSavedProgram (processor.bankStore->getTracerModelsManager(), "Mine", "Amp");

    EXPECT_EQ (processor.getProgramMetadata (ProgramKeys::saturationModel), "Ref|Mine|Amp");
    EXPECT_EQ (processor.getModulePosition (color), 4);
}

TEST_F (Loading, WhatIsMissingOrCannotBeReferredToChangesNothing)
{
    // A preset that does not exist is passed over without an alert.
    editor->loadPreset ({ ProgramType::userPreset, "Mine", "Gone" });
    EXPECT_EQ (findAlert(), nullptr);

#ifndef _WIN32 // Such a name can only come from outside, and only where the file system allows it: Windows' does not.
    auto& models = processor.bankStore->getTracerModelsManager();
    store (ProgramType::tracerModel, "A|B");
    // Shows that the model really is stored, so the alert below is about its name. References such
    // as "Ref|Mine|Amp" use the bar as separator, so a name that contains one cannot be referred
    // to.
    ASSERT_TRUE (models.containsProgram ("Mine", "A|B"));

    editor->loadPreset ({ ProgramType::tracerModel, "Mine", "A|B" });
    EXPECT_TRUE (answerAlert ("OK").contains ("\"|\""));
#endif
    // An empty undo history shows that neither attempt changed anything.
    EXPECT_FALSE (processor.undoRedoHandler.canUndo());
}

TEST_F (Loading, AsksBeforeItDropsATraceThatIsBeingRefined)
{
    ASSERT_EQ (processor.bankStore->getUserPresetsManager().saveProgram (makeProgram (0.25f), "Mine", "Warm"), "");
    processor.setSessionMetadataChecked (SessionKeys::tracerInRefineMode, true);

    editor->loadPreset ({ ProgramType::userPreset, "Mine", "Warm" });
    EXPECT_EQ (answerAlert ("No"), "Warning: Your current Trace will be lost. Do you wish to continue?");
    // After "No" the parameter keeps 0.5; after "Yes" it takes the preset's 0.25.
    EXPECT_EQ (plugin.get (0), 0.5f);

    editor->loadPreset ({ ProgramType::userPreset, "Mine", "Warm" });
    answerAlert ("Yes");
    EXPECT_EQ (plugin.get (0), 0.25f);

    // The row of modules gets its new width through queued messages, so they run before it is
    // measured: 10 * 230 = 2300.
    pumpPendingMessages();
    EXPECT_EQ (find<ModulesViewportChildComponent>().getWidth(), 10 * 230);
}
