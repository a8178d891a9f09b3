/*
 * Holds a table of where each module's knobs and switches sit and which host parameter they must
 * change, then works them with the mouse. getFaces builds the table, partly through helpers for
 * modules that share a layout, and openFace puts the processor into the state a face describes
 * before opening its panel. The tests compare snapshots of the parameters taken before and after a
 * gesture, so a control that moves a foreign parameter is noticed too. Further tests cover value
 * labels, menus and the rule that building or refreshing a panel writes nothing back.
 */
#include "PanelTest.h"

#include "korvex/product/keys/ProgramKeys.h"

namespace
{
/** Where a user finds a control, and the host parameter that it must change. */
struct Control
{
    int x, y, parameter;
    // A parameter that turning the knob also switches on, or -1 if there is none.
    int switchesOn = -1;
};

// One module in one state. The same module may appear several times, because its model or a switch
// can change which controls are there or what they are bound to. The model stays null where the
// default program will do.
struct Face
{
    ModuleId module;
    std::vector<Control> knobs, switches;
    const char* modelKey = nullptr;
    const char* model = nullptr;
    int turnedOn = -1; ///< a switch that reveals these controls; the face then lists no others
};

// Derives the face of an equaliser from its first parameter. With first = 13, the upper knobs
// change 15 and 34 and switch on 13 and 32. The two offsets left out here, first + 3 and first +
// 22, belong to the menus tested further down: 16 for eq1 and 90 for eq2.
Face eqFace (ModuleId module, int status, int first)
{
    Face face { module,
                { { 44, 105, first + 2, first }, { 183, 105, first + 21, first + 19 } },
                { { 20, 25, status }, { 14, 75, first }, { 215, 75, first + 19 } } };

    // Each row takes five parameters, starting with its switch. For first = 13 the rows start at
    // 17, 22 and 27, so the last one ends at 31, just before the switch at 32.
    for (int band = first + 4; const int y : { 185, 271, 358 })
    {
        face.knobs.insert (face.knobs.end(), { { 44, y, band + 3, band }, { 113, y, band + 4 }, { 183, y, band + 2 } });
        face.switches.push_back ({ 14, y - 30, band });
        band += 5;
    }

    return face;
}

// Builds the faces of one compressor. Input, output side and switches keep their parameters across
// the models, while the fitted and the stored model have six parameters of their own. With fitted
// = 126, ratio to ratio + 3 are 126 to 129, the side chain is 130 and the mix 131.
std::vector<Face> compressorFaces (ModuleId module, const char* key, int status, int input, int fitted, int stored)
{
    const auto face = [&] (const char* model, int ratio, int sideChain, int mix)
    {
        return Face { module,
                      { { 45, 356, input },
                        { 45, 105, input + 1 },
                        { 184, 105, input + 8 },
                        { 45, 271, ratio },
                        { 45, 185, ratio + 1 },
                        { 184, 185, ratio + 2 },
                        { 184, 271, sideChain },
                        { 184, 356, mix },
                        { 114, 356, ratio + 3 } },
                      { { 20, 25, status }, { 215, 75, input + 9 } },
                      key,
                      model };
    };

    auto fet = face ("1176", input + 2, input + 7, input + 11);
    // Removes the knob bound to ratio + 3, which this model lacks. It must therefore stay the last
    // knob in the list above.
    fet.knobs.pop_back();

    // The last face turns on input + 9, after which the knob at 184, 105 changes input + 10
    // instead of input + 8. For the first compressor that is 52 instead of 50.
    return { fet,
             face ("SSL", input + 2, input + 7, input + 11),
             face ("Tracer", fitted, fitted + 4, fitted + 5),
             face ("Ref|Bank|Name", stored, stored + 4, stored + 5),
             { module, { { 184, 105, input + 10 } }, {}, key, "1176", input + 9 } };
}

std::vector<Face> getFaces()
{
    // These four knobs are shared by the three states of the colour module; its default state adds
    // two more in the bottom corners.
    const std::vector<Control> tracedPreamp { { 114, 271, 36 }, { 45, 185, 37 }, { 184, 185, 38 }, { 114, 105, 41 } };
    const std::vector<Control> preampSwitches { { 20, 25, 2 }, { 184, 305, 138 } };
    auto preamp = tracedPreamp;
    preamp.insert (preamp.end(), { { 184, 356, 39 }, { 45, 356, 40 } });

    std::vector<Face> faces {
        eqFace (ModuleId::eq1, 1, 13),
        eqFace (ModuleId::eq2, 7, 68),
        eqFace (ModuleId::eq3, 144, 145),
        { ModuleId::color, preamp, preampSwitches },
        { ModuleId::color, tracedPreamp, preampSwitches, ProgramKeys::saturationModel, "Tracer" },
        { ModuleId::color, tracedPreamp, preampSwitches, ProgramKeys::saturationModel, "Ref|Bank|Name" },
        { ModuleId::shaper,
          { { 184, 105, 54 }, { 45, 185, 55 }, { 184, 185, 56 }, { 45, 105, 58, 57 } },
          { { 20, 25, 4 }, { 14, 75, 57 }, { 85, 315, 59 } } },
        { ModuleId::deesser,
          { { 184, 105, 61 }, { 45, 185, 62 }, { 184, 185, 63 }, { 45, 105, 64 } },
          { { 20, 25, 5 }, { 114, 87, 65 } } },
        { ModuleId::delay,
          { { 45, 185, 91 },
            { 114, 185, 92 },
            { 184, 185, 95 },
            { 184, 271, 96 },
            { 184, 356, 97 },
            { 45, 271, 98 },
            { 45, 356, 99 } },
          { { 20, 25, 10 }, { 114, 262, 94 }, { 114, 280, 100 } } },
        { ModuleId::delay, { { 114, 185, 93 } }, {}, nullptr, nullptr, 94 },
        { ModuleId::reverb,
          { { 45, 185, 101 },
            { 114, 185, 102 },
            { 184, 185, 103 },
            { 184, 271, 104 },
            { 184, 356, 105 },
            { 45, 271, 106 },
            { 45, 356, 107 } },
          { { 20, 25, 11 } } },
        { ModuleId::limiter, { { 35, 356, 108 }, { 193, 356, 109 }, { 114, 356, 111 } }, { { 20, 25, 12 } } },
        { ModuleId::clipper, { { 35, 356, 141 }, { 114, 356, 142 }, { 193, 356, 143 } }, { { 20, 25, 140 } } },
        { ModuleId::lofi,
          { { 45, 185, 212 }, { 184, 185, 213 }, { 45, 356, 214 }, { 114, 271, 215 }, { 184, 356, 217 } },
          { { 20, 25, 211 } } },
        { ModuleId::cassette,
          { { 45, 185, 219 },
            { 184, 185, 220 },
            { 45, 271, 221 },
            { 45, 356, 222 },
            { 184, 271, 224 },
            { 184, 356, 225 } },
          { { 20, 25, 218 }, { 114, 292, 223 } } },
        { ModuleId::gate,
          { { 184, 105, 227 },
            { 184, 185, 228 },
            { 184, 271, 229 },
            { 45, 105, 230 },
            { 45, 185, 231 },
            { 45, 271, 232 } },
          { { 20, 25, 226 } } },
    };

    // Both compressors share one layout and differ in their metadata key and their parameter
    // numbers.
    for (const auto& more :
         { compressorFaces (ModuleId::compressor, ProgramKeys::compressorModel, 3, 42, 126, 132),
           compressorFaces (ModuleId::compressor2, ProgramKeys::compressor2Model, 168, 169, 181, 187) })
        faces.insert (faces.end(), more.begin(), more.end());

    return faces;
}

class ControlTable : public PanelTest
{
protected:
    void openFace (const Face& face)
    {
        // Loading comes first because it replaces the whole program, including what the previous
        // face left behind. The four zeros follow, so that couplings and automatics do not add
        // changes of their own or alter the expected controls.
        processor.loadDefaultProgram();
        set (ParameterIndex::preampDriveLevelLink, 0.0f);
        set (ParameterIndex::delayBpmSync, 0.0f);
        set (ParameterIndex::compressorAutoMakeupGain, 0.0f);
        set (ParameterIndex::compressor2AutoMakeupGain, 0.0f);

        if (face.model != nullptr)
            processor.setProgramMetadata (face.modelKey, face.model);

        // Set after the zeros, so a face can turn on one of the very switches cleared above.
        if (face.turnedOn >= 0)
            set (face.turnedOn, 1.0f);

        // The panel is opened last and is thus built for the finished state.
        open (face.module);
        settle();
    }
};
} // namespace

TEST_F (ControlTable, EveryControlChangesItsOwnParameterAndNoOther)
{
    for (const auto& face : getFaces())
    {
        openFace (face);
        ASSERT_EQ (panel->getModuleId(), face.module);

        // A face with a revealing switch lists just the controls that the switch brings, so its
        // knob count would not match the panel's.
        if (face.turnedOn < 0)
        {
            EXPECT_EQ (support::findChildren<FilmStripKnob> (*panel).size(), face.knobs.size());
        }

        for (const auto& [x, y, parameter, switchesOn] : face.knobs)
        {
            std::set expected { parameter };

            if (switchesOn >= 0)
            {
                // The switch has to be off before the snapshot. If it were on already, turning it
                // on would not show up as a change.
                set (switchesOn, 0.0f);
                expected.insert (switchesOn);
            }

            const auto before = getAll();
            // Drags towards the half with more room. A knob resting at its limit could otherwise
            // be dragged without changing, and the test would fail for no reason.
            support::drag (*panel, { 0, get (parameter) > 0.5f ? 40 : -40 }, juce::Point (x, y));
            EXPECT_EQ (getChangedSince (before), expected);
        }

        for (const auto& control : face.switches)
        {
            // A fresh snapshot is needed per switch, since earlier clicks are not taken back.
            const auto before = getAll();
            clickAt (control.x, control.y);
            EXPECT_EQ (getChangedSince (before), std::set { control.parameter });
        }
    }
}

TEST_F (ControlTable, ValueLabelsShowWhileDraggingAndAgreeWithTheHostsRanges)
{
    for (const auto& face : getFaces())
    {
        openFace (face);

        for (const auto& control : face.knobs)
        {
            auto* label = getKnobAt (control.x, control.y).getValueLabel();

            // Labels with their own text conversion are skipped because their text need not be the
            // plain number of the host's range.
            if (label == nullptr || label->valueToText || control.parameter == ParameterIndex::cassetteAge)
                continue;

            set (control.parameter, 0.5f);
            EXPECT_EQ (label->isVisible(), label->isKeptVisible());
            // The button is pressed without moving, so the value stays at 0.5 and the label can be
            // compared with the middle of the range.
            support::pressMouse (*panel, juce::Point (control.x, control.y));
            EXPECT_TRUE (label->isVisible());

            const auto text = label->getText();
            const auto& range = processor.currentProgram.getParameterRange (control.parameter);
            // Texts in KHz are scaled back to the unit of the range. The tolerance of 0.6 percent
            // leaves room for rounded digits: a range from 0 to 100 allows 0.6.
            EXPECT_NEAR (text.getFloatValue() * (text.endsWith ("KHz") ? 1000.0f : 1.0f), range.toPlainValue (0.5f),
                         0.006f * (range.max - range.min))
                << "parameter " << control.parameter << " shows " << text;

            support::releaseMouse();
            EXPECT_EQ (label->isVisible(), label->isKeptVisible());
        }
    }
}

TEST_F (ControlTable, MenusWriteTheirStoredValuesAndFollowTheParameter)
{
    struct Choice
    {
        ModuleId module;
        int x, y;
        const char* item;
        int parameter;
        float value;
        bool isUndoable;
    };

    // Most values are the middle of an equal step: 1.5f / 9 lies in the second of nine, 0.75 in
    // the second of two and 0.625 in the third of four. The last entry stores the plain number 2,
    // which exceeds the usual range up to 1.
    const Choice choices[] {
        { ModuleId::eq1, 96, 108, "12 dB", 16, 1.5f / 9, true },
        { ModuleId::eq2, 132, 108, "96 dB", 90, 8.5f / 9, true },
        { ModuleId::eq3, 96, 108, "48 dB", 148, 6.5f / 9, true },
        { ModuleId::deesser, 114, 330, "Wideband", 66, 0.75f, false },
        { ModuleId::deesser, 114, 375, "BP", 67, 0.75f, false },
        { ModuleId::shaper, 114, 375, "BP", 60, 0.75f, false },
        { ModuleId::compressor, 114, 309, "Auto", 48, 1.0f, false },
        { ModuleId::compressor2, 114, 309, "Slow", 175, 0.625f, false },
        { ModuleId::lofi, 114, 366, "Gaussian", 216, 2.0f, true },
    };

    for (const auto& choice : choices)
    {
        SCOPED_TRACE (choice.parameter);
        // The undo history must be empty after this, or the check of canUndo below would see the
        // step of an earlier choice.
        processor.loadDefaultProgram();
        processor.setProgramMetadata (ProgramKeys::compressor2Model, "SSL");
        // Switched off so that choosing "Auto" is a real change.
        set (ParameterIndex::compressorAutoRelease, 0.0f);
        open (choice.module);

        const auto before = getAll();
        choose (choice.x, choice.y, choice.item);
        settle();
        EXPECT_EQ (getChangedSince (before), std::set { choice.parameter });
        EXPECT_FLOAT_EQ (get (choice.parameter), choice.value);
        EXPECT_EQ (processor.undoRedoHandler.canUndo(), choice.isUndoable);
        EXPECT_TRUE (shows (choice.item));

        // Puts the old value back from outside the menu, which must then stop showing the chosen
        // item.
        set (choice.parameter, before[(size_t) choice.parameter]);
        settle();
        EXPECT_FALSE (shows (choice.item));
    }
}

TEST_F (ControlTable, ARefreshDoesNotOverwriteAChoiceThatIsStillOnItsWay)
{
    open (ModuleId::shaper);
    // With an asynchronous notification the menu already shows the second item while the parameter
    // still holds the old value. A refresh in that gap must not put the old item back, or 0.75
    // would not arrive.
    support::findChild<ParameterMenu> (*panel)->getComboBox().setSelectedId (2, juce::sendNotificationAsync);
    settle();
    support::pumpPendingMessages();
    EXPECT_EQ (get (ParameterIndex::transientDesignerBandpass), 0.75f);
}

TEST_F (ControlTable, BuildingPanelsAndLoadingAProgramUnderThemChangesNothing)
{
    auto program = processor.currentProgram;
    juce::Random random (7);

    // Random values make a write-back visible: a control that rounds or clamps what it shows and
    // then stores it would alter at least one of them.
    for (int parameter = 0; parameter < ParameterIndex::count; ++parameter)
        program.setParameterValue (parameter, random.nextFloat());

    program.setParameterValue (ParameterIndex::preampDriveLevelLink, 1.0f);
    // Lies above 1 on purpose, because a control that limits its value to 1 would damage it.
    program.setParameterValue (ParameterIndex::lofiResolutionType, 2.0f);
    program.setMetadataValue (ProgramKeys::linkThresholdCeiling, 0.1);
    processor.loadProgram (program);
    const auto loaded = getAll();

    for (const auto& module : ModuleDescriptions::getAll())
    {
        SCOPED_TRACE (module.name);
        support::render (*createModuleComponent (module.id, processor, PanelForm::snapshot));
        open (module.id);
        settle();
        EXPECT_EQ (getChangedSince (loaded), std::set<int>());

        // The open panel now has to follow two loads. Its controls change their display both
        // times, and none of that may reach the parameters or the undo history.
        processor.loadDefaultProgram();
        settle();
        processor.loadProgram (program);
        settle();
        support::pumpPendingMessages();
        EXPECT_EQ (getChangedSince (loaded), std::set<int>());
        EXPECT_FALSE (processor.undoRedoHandler.canUndo());
    }

    EXPECT_EQ (createModuleComponent (ModuleId::none, processor), nullptr);
}
