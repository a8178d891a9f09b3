/*
 * Drives the module chain through the editor with simulated mouse and keys, and compares three
 * things: the processor's order, the panels in the row and the tiles that the selector still
 * offers. The fixture opens the editor with eq1, compressor and limiter, so the cases build on
 * that order unless they set their own. Changes travel from the processor to the views on a tick
 * or a message, and panels then slide into place, so expectChain() ticks and waits for the
 * animation before it measures.
 */
#include "korvex/product/ParameterIndex.h"
#include "ui/editor/EditorTest.h"
#include "ui/editor/selector/ModuleTile.h"
#include "ui/panels/base/IdentifiableModule.h"

using namespace support;
using enum ModuleId;

namespace
{
class ChainView : public EditorTest
{
protected:
    /** A spot of a panel's frame, which no control covers. */
    static constexpr juce::Point grip { 3, 200 };

    ChainView()
    {
        setChain ({ eq1, compressor, limiter });
        open();
    }

    ModulesViewportChildComponent& row() { return find<ModulesViewportChildComponent>(); }
    ModuleSelectorComponent& selector() { return find<ModuleSelectorComponent>(); }
    juce::Component& panel (ModuleId module) { return *row().getPanel (module); }
    ModuleTile& tile (const juce::String& name) { return getByText<ModuleTile> (selector(), name); }

    juce::String getOfferedModules()
    {
        juce::StringArray names;

        for (auto* offered : findChildren<ModuleTile> (selector()))
            names.add (offered->getName());

        return names.joinIntoString (",");
    }

    // The click gives the field the keyboard focus; the typing itself is sent to the editor as a
    // whole.
    void search (const juce::String& text)
    {
        click (getChild<IconTextEditor> (selector()));
        typeText (*editor, text);
    }

    void undo()
    {
        tick();
        clickButton (*editor, "Undo");
        tick();
    }

    /** Checks the processor's order, and that the panels come to rest in it. */
    void expectChain (const Chain& expected)
    {
        tick();
        ASSERT_TRUE (pumpUntil ([] { return ! juce::Desktop::getInstance().getAnimator().isAnimating(); }));

        EXPECT_EQ (getChain(), expected);
        EXPECT_EQ (findChildren<IdentifiableModule> (row()).size(), expected.size());
        // The row keeps one free slot to drop into until the chain is full: three modules give 230
        // * 4 = 920 pixels, and fifteen give 230 * 15 = 3450. An empty chain still leaves one
        // slot.
        EXPECT_EQ (row().getWidth(), 230 * std::min ((int) expected.size() + 1, 15));

        for (size_t slot = 0; slot < expected.size(); ++slot)
        {
            // Slots are 230 wide and panels 229, which leaves a gap of one pixel.
            EXPECT_EQ (panel (expected[slot]).getBounds(), juce::Rectangle (230 * (int) slot, 0, 229, 415));
            EXPECT_EQ (panel (expected[slot]).getAlpha(), 1.0f);
        }
    }

    // Starts the drag on the tile and ends over the row with the button still down, so that a case
    // can look at the chain in mid-drag. The caller has to release the mouse.
    void dragTileIntoRow (const juce::String& name, int x)
    {
        pressMouse (tile (name));
        moveMouse (tile (name), juce::Point (60, 90));
        moveMouse (row(), juce::Point (x, 200));
        moveMouse (row(), juce::Point (x + 1, 200));
    }
};
} // namespace

TEST_F (ChainView, AddingMovingAndRemovingAreUndoneOneByOne)
{
    doubleClick (tile ("CLIPPER"));
    expectChain ({ eq1, compressor, limiter, clipper });
    EXPECT_FALSE (getOfferedModules().contains ("CLIPPER"));

    // 240 pixels are just over one slot of 230, so the clipper passes the limiter and nothing
    // else.
    drag (panel (clipper), { -240, 0 }, grip);
    expectChain ({ eq1, compressor, clipper, limiter });

    clickButton (panel (compressor), "Remove module");
    expectChain ({ eq1, clipper, limiter });

    // The lock is set after the removal, yet the first undo below brings back the compressor: a
    // lock is session metadata and takes no undo step.
    clickButton (panel (eq1), "Lock module");
    EXPECT_EQ (processor.getSessionMetadata (SessionKeys::lockControlsPreEq), true);

    undo();
    expectChain ({ eq1, compressor, clipper, limiter });
    undo();
    expectChain ({ eq1, compressor, limiter, clipper });
    undo();
    expectChain ({ eq1, compressor, limiter });
    EXPECT_FALSE (processor.undoRedoHandler.canUndo());
}

TEST_F (ChainView, APanelSwapsOnceForEachWholeSlotAndNeverLeavesTheRow)
{
    // 229 is one pixel short of a slot, so nothing swaps. The limiter is already last, so 400
    // pixels to the right take it nowhere.
    drag (panel (eq1), { 229, 0 }, grip);
    drag (panel (limiter), { 400, 0 }, grip);
    expectChain ({ eq1, compressor, limiter });

    processor.setSessionMetadata (SessionKeys::lockControlsPreEq, true);
    // 470 pixels hold two whole slots (460), which takes eq1 from first to third. Its lock does
    // not keep it from being moved.
    drag (panel (eq1), { 470, 0 }, grip);
    expectChain ({ compressor, limiter, eq1 });

    // A drag that starts on a knob belongs to the knob and must not move the panel.
    drag (getChild<FilmStripKnob> (panel (compressor)), { 300, 0 });
    expectChain ({ compressor, limiter, eq1 });
}

TEST_F (ChainView, EveryPanelCanBeDragged)
{
    for (const auto& module : ModuleDescriptions::getAll())
    {
        // The second module has to differ from the one under test, so gate itself is paired with
        // eq1.
        const auto other = module.id == gate ? eq1 : gate;
        setChain ({ module.id, other });
        expectChain ({ module.id, other });

        drag (panel (module.id), { 240, 0 }, grip);
        EXPECT_EQ (getChain(), (Chain { other, module.id })) << module.name;
    }
}

TEST_F (ChainView, APanelHeldAtTheEdgeScrollsTheRowAndTravelsToItsEnd)
{
    plugin.setFullChain();
    auto expected = getChain();
    expectChain (expected);

    auto& viewport = *row().findParentComponentOfClass<juce::Viewport>();
    const auto held = expected.front();
    pressMouse (panel (held), grip);

    // Each call is one more mouse move at the right edge, which lets the row scroll a step. It is
    // done when the view has reached the row's end and the held panel has position 15, counted
    // from one.
    const auto holdAtEdge = [&]
    {
        moveMouse (viewport, juce::Point (viewport.getWidth() - 2, grip.y));
        return viewport.getViewArea().getRight() == row().getWidth() && processor.getModulePosition (held) == 15;
    };

    // The row scrolls a step for each move, and the thread sanitizer makes each step many times slower.
    EXPECT_TRUE (pumpUntil (holdAtEdge, 90000));
    releaseMouse();

    // The held panel goes from first to last, and the others each move up one place.
    std::ranges::rotate (expected, expected.begin() + 1);
    expectChain (expected);
}

TEST_F (ChainView, TheSoundFollowsTheOrderOfThePanels)
{
    setChain ({ color, clipper });
    parameter (ParameterIndex::preampLevel).setValueNotifyingHost (0.1f);
    parameter (ParameterIndex::inputLevel).setValueNotifyingHost (1.0f);
    expectChain ({ color, clipper });
    // With color first, the tone is turned down before it meets the clipper. With the clipper
    // first, the peak of 4 is cut and then turned down, so it ends lower. The 40 blocks last about
    // 0.2 s, and only the final one is measured.
    const float turnedDownFirst = play (4.0f, 4.0f, 40).getMagnitude (0, blockSize);

    drag (panel (color), { 240, 0 }, grip);
    const float clippedFirst = play (4.0f, 4.0f, 40).getMagnitude (0, blockSize);

    EXPECT_LT (clippedFirst, 0.9f * turnedDownFirst);
}

TEST_F (ChainView, ATileJoinsWhereItIsDropped)
{
    // 300 lies in the second slot (230 to 459), so the tile goes between eq1 and compressor.
    dragTileIntoRow ("CASSETTE", 300);
    tick();
    releaseMouse();

    expectChain ({ eq1, cassette, compressor, limiter });
    EXPECT_EQ (parameter (ModuleDescriptions::get (cassette).statusParameterIndex).getValue(), 1.0f);
}

TEST_F (ChainView, ATileThatIsDraggedOutAgainLeaves)
{
    dragTileIntoRow ("CASSETTE", 900);
    // The module joins the chain while the button is still down; leaving the row takes it out
    // again, and position 0 means outside the chain.
    EXPECT_EQ (getChain(), (Chain { eq1, compressor, limiter, cassette }));

    moveMouse (*editor, juce::Point (800, 300));
    ASSERT_TRUE (pumpUntil ([this] { return processor.getModulePosition (cassette) == 0; }));
    releaseMouse();

    expectChain ({ eq1, compressor, limiter });
    EXPECT_TRUE (getOfferedModules().startsWith ("CASSETTE"));
}

TEST_F (ChainView, OnlyModuleIdsAreTakenFromADrag)
{
    // 15 and -1 are of a plausible kind but name no module, so the value has to be checked as well
    // as its type.
    for (const juce::var& description : { juce::var ("A preset"), juce::var(), juce::var (15), juce::var (-1) })
        EXPECT_FALSE (row().isInterestedInDragSource ({ description, nullptr, {} }));
}

TEST_F (ChainView, TheSelectorOffersWhatIsOutsideTheChainAndMatchesTheSearch)
{
    setChain ({});
    expectChain ({});
    EXPECT_EQ (getOfferedModules(), "CASSETTE,CLIPPER,COLOR,COMPRESSOR,COMPRESSOR 2,DEESSER,DELAY,EQ 1,EQ 2,EQ 3,GATE,"
                                    "LIMITER,LOFI,REVERB,SHAPER");

    auto& viewport = getChild<juce::Viewport> (selector());
    EXPECT_EQ (viewport.getViewedComponent()->getHeight(), 2498);

    // The spaces around the text and its case must not matter.
    search (" oR ");
    EXPECT_EQ (getOfferedModules(), "COLOR,COMPRESSOR,COMPRESSOR 2");

    // A tick must not send the list back to its top while somebody scrolls it.
    viewport.setViewPosition (0, 50);
    tick();
    EXPECT_EQ (viewport.getViewPositionY(), 50);

    pressKey (*editor, juce::KeyPress::escapeKey);
    EXPECT_TRUE (getOfferedModules().endsWith ("SHAPER"));
}

TEST_F (ChainView, ReturnAddsTheFirstMatchAlsoWhenTheSameTextIsTypedAgain)
{
    // EQ 1 is in the chain already, so the first round finds EQ 2 and the second EQ 3.
    for (int i = 0; i < 2; ++i)
    {
        search ("q");
        pressKey (*editor, juce::KeyPress::returnKey);
    }

    // Return without a new search adds nothing.
    pressKey (*editor, juce::KeyPress::returnKey);
    expectChain ({ eq1, compressor, limiter, eq2, eq3 });
}

TEST_F (ChainView, AReloadAnnouncedByTheExchangeRefreshesTheRowBeforeTheNextTick)
{
    plugin.setChain ({ eq1, compressor, limiter, clipper });
    processor.lumenManager.sendActionMessage (KorvexProfilerAudioProcessor::programReloadedMessage);
    // No tick() here: the message alone has to widen the row to four modules and a free slot.
    pumpPendingMessages();
    EXPECT_EQ (row().getWidth(), 230 * 5);

    // Another message must leave the row alone. Had it refreshed, one module would give 230 * 2 =
    // 460 pixels.
    plugin.setChain ({ eq1 });
    processor.lumenManager.sendActionMessage ("Program Metadata Change");
    pumpPendingMessages();
    EXPECT_EQ (row().getWidth(), 230 * 5);
}
