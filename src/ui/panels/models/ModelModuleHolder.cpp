/*
 * Switches a module's panel between sub-panels according to the model name stored in the program.
 * The derived constructor adds the built-in models first and the trace panels last. A choice in
 * the menu writes the name to the program with undo, and refreshView reads it back and shows the
 * matching layer. Stored traces are named by a reference to a bank and a program, and are chosen
 * in a separate browser.
 */
#include "ui/panels/models/ModelModuleHolder.h"

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/TraceText.h"
#include "korvex/product/keys/ProgramKeys.h"
#include "ui/panels/controls/PanelColours.h"
#include "ui/widgets/view/EditorRoot.h"

ModelModuleHolder::ModelModuleHolder (KorvexProfilerAudioProcessor& owner, PanelForm panelForm,
                                      const juce::String& name, const Description& module)
    : IdentifiableModule (owner, panelForm, name, module.moduleId, module.backgroundImage),
      description (module),
      modelMenu (add (std::make_unique<ModuleTextButton>(), module.menu.x, module.menu.y, module.menu.width,
                      ModuleTextButton::designHeight))
{
    modelMenu.setTitle (description.modelKey);
    // The list is built anew at each click, because its entries depend on the program's type, its
    // own trace and the stored banks.
    modelMenu.onClick = [this] { fillModelMenu(); };
    modelMenu.onChange = [this] { applyModelChoice(); };
}

void ModelModuleHolder::addBuiltInModel (const char* model, const char* text, std::unique_ptr<PanelView> panel)
{
    // The position in the list sets the menu id, the first being 1. Call this before
    // addTracePanels, as getOwnTraceModel takes whatever comes last.
    models.push_back ({ model, text, &addLayer (std::move (panel)) });
}

void ModelModuleHolder::addTracePanels (std::unique_ptr<PanelView> ownTrace, std::unique_ptr<PanelView> storedTrace)
{
    models.push_back ({ ProgramValues::modelTracer, ProgramValues::modelTracer, &addLayer (std::move (ownTrace)) });
    storedTracePanel = &addLayer (std::move (storedTrace));

    // The layers were added after the menu, so it has to be raised above them.
    modelMenu.toFront (false);
    showModel (isSnapshot() ? std::string_view (models.front().name) : getEntryText (description.modelKey));
    finishConstruction();
}

void ModelModuleHolder::tickView()
{
    for (const auto& model : models)
        tickChild (*model.panel);

    tickChild (*storedTracePanel);
}

void ModelModuleHolder::refreshView()
{
    IdentifiableModule::refreshView();
    showModel (getEntryText (description.modelKey));
}

bool ModelModuleHolder::hasOwnTrace() const
{
    const auto trace = getEntryText (description.traceKey);
    return ! trace.empty() && trace.starts_with (description.tracePrefix);
}

const ProgramBankManager& ModelModuleHolder::getStoredTraces() const
{
    return korvex.bankStore->getManager (description.storedTraces);
}

// A name that is neither in the list nor a reference hides all the layers and leaves the menu's
// text empty.
void ModelModuleHolder::showModel (std::string_view name)
{
    juce::String text;

    for (const auto& model : models)
    {
        model.panel->setVisible (model.name == name);

        if (model.name == name)
            text = model.text;
    }

    const bool isReference = TraceReference::isReference (name);
    // A reference counts as missing until the lookup below finds its program, so one that can't be
    // parsed stays marked. The program's own trace is marked only where the description asks for
    // it.
    bool isMissing = isReference || (name == getOwnTraceModel().name && description.marksOwnTrace && ! hasOwnTrace());
    storedTracePanel->setVisible (isReference);

    if (const auto reference = TraceReference::parse (name))
    {
        text = reference->program;
        isMissing = ! getStoredTraces().containsProgram (reference->bank, reference->program);
    }

    modelMenu.setTextColour (isMissing ? PanelColours::missingModel : PanelColours::readout);
    modelMenu.setButtonText (text);
    modelMenu.getButton().setTooltip (text);
}

void ModelModuleHolder::fillModelMenu()
{
    const bool isTracePreset = getEntryText (ProgramKeys::tracerPresetType) == description.tracePresetType;
    auto& box = modelMenu.getComboBox();
    int id = 0;

    box.clear (juce::dontSendNotification);

    for (const auto& model : models)
    {
        const bool isOwnTrace = &model == &getOwnTraceModel();
        // Counted before the skip, so ids stay tied to list positions. With two built-in models,
        // the own trace is 3 and the browser 4, even when 1 and 2 are left out.
        ++id;

        if (isOwnTrace ? ! hasOwnTrace() : isTracePreset)
            continue;

        box.addItem (model.text, id);

        if (model.name == getEntryText (description.modelKey) && (! isOwnTrace || description.marksOwnTrace))
            box.setSelectedId (id, juce::dontSendNotification);
    }

    if (! isTracePreset && ! getStoredTraces().getBanks().empty())
    {
        box.addSeparator();
        box.addItem (description.browserItemText, id + 1);
    }
}

void ModelModuleHolder::applyModelChoice()
{
    const auto id = (size_t) modelMenu.getComboBox().getSelectedId();

    // For three models, 4 opens the browser, 1 and 2 are taken as they are, and 3 needs the
    // program's own trace to be there still. An id of 0 means no selection and changes nothing.
    if (id > models.size())
        openTraceBrowser();
    else if (id > 0 && (id < models.size() || hasOwnTrace()))
        korvex.setProgramMetadataWithUndo (description.modelKey, models[id - 1].name);
}

void ModelModuleHolder::openTraceBrowser()
{
    auto* host = findHost<TraceBrowserHost> (this);

    if (host == nullptr)
        return;

    // A built-in model's name yields no reference, so the browser starts from a default one; the
    // same goes for a trace that its bank doesn't hold.
    auto trace = TraceReference::parse (getEntryText (description.modelKey)).value_or (TraceReference());

    if (! getStoredTraces().containsProgram (trace.bank, trace.program))
        trace = {};

    host->browseStoredTraces (
        { description.storedTraces, getModuleId() == ModuleId::compressor2, trace.bank, trace.program });
}
