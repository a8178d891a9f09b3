#pragma once

#include "ui/panels/TraceBrowserHost.h"
#include "ui/panels/base/IdentifiableModule.h"

class ProgramBankManager;

/** The panel of a module that can play several models. It holds a sub-panel for each kind, shows the one that the
    program names, and has the menu that changes the model. */
class ModelModuleHolder : public IdentifiableModule
{
public:
    void tickView() override;
    void refreshView() override;

protected:
    struct Description
    {
        ModuleId moduleId;
        const char* backgroundImage;
        PanelLayout::Menu menu;

        const char* modelKey;
        const char* traceKey;    ///< the entry that holds the program's own trace
        const char* tracePrefix; ///< what that entry starts with when there is one
        bool marksOwnTrace;      ///< it is ticked in the menu, and red while it is missing

        const char* tracePresetType; ///< a program of this type offers nothing but its own trace
        ProgramType storedTraces;
        const char* browserItemText;
    };

    ModelModuleHolder (KorvexProfilerAudioProcessor&, PanelForm, const juce::String& name, const Description&);

    /** A snapshot shows the first of these. */
    void addBuiltInModel (const char* model, const char* text, std::unique_ptr<PanelView>);

    /** Completes the panel: call it last. */
    void addTracePanels (std::unique_ptr<PanelView> ownTrace, std::unique_ptr<PanelView> storedTrace);

private:
    struct Model
    {
        std::string name;
        juce::String text;
        PanelView* panel;
    };

    const Model& getOwnTraceModel() const { return models.back(); }
    bool hasOwnTrace() const;
    const ProgramBankManager& getStoredTraces() const;

    void showModel (std::string_view name);
    void fillModelMenu();
    void applyModelChoice();
    void openTraceBrowser();

    const Description description;
    std::vector<Model> models; // by menu id, from 1; the program's own trace comes last
    PanelView* storedTracePanel = nullptr;
    ModuleTextButton& modelMenu;
};
