/*
 * Passes programs to the two Lumen upload functions, together with options that the caller can
 * read from the form beforehand.
 */
#pragma once

#include "ui/browsers/panel/PresetUploader.h"
#include "ui/exchange/uploads/UserSearchPopup.h"

/** Hands the traces panel's uploads to the exchange. */
class ExchangeUploader final : public PresetUploader
{
public:
    explicit ExchangeUploader (LumenManager& exchangeManager) : manager (exchangeManager), optionsForm (manager) {}

    void uploadProgram (ProgramPtr program, juce::Component& editor, const Options& options) override
    {
        uploadProgramToLumen (manager, std::move (program), editor, options);
    }

    void uploadFolder (const std::string& name, std::vector<ProgramPtr> programs, juce::Component& editor,
                       const Options& options) override
    {
        /* Copies the elements into the container that the function takes. */
        uploadFolderToLumen (manager, name, { programs.begin(), programs.end() }, editor, options);
    }

    juce::Component& getOptionsForm() override { return optionsForm; }

    Options getChosenOptions() const override
    {
        /* Read at the time of the call, so later changes in the form do not reach options already
           returned. */
        return { optionsForm.isHideTraceSelected(), optionsForm.getSelectedUserId() };
    }

private:
    /* Must be declared before optionsForm, which is constructed from it. */
    LumenManager& manager;
    UserSearchPopup optionsForm;
};
