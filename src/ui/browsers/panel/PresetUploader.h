#pragma once

#include "halden/core/programs/Program.h"
#include "ui/exchange/uploads/Uploads.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The exchange's upload flows, as the traces panel uses them. The programs that it is given are copies. */
class PresetUploader
{
public:
    using ProgramPtr = std::shared_ptr<Halden::Program>;
    using Options = UploadOptions;

    virtual ~PresetUploader() = default;

    virtual void uploadProgram (ProgramPtr, juce::Component& editor, const Options&) = 0;
    virtual void uploadFolder (const std::string& name, std::vector<ProgramPtr>, juce::Component& editor,
                               const Options&) = 0;

    /** The form that is lent to the dialog of an advanced upload, and what it holds now. */
    virtual juce::Component& getOptionsForm() = 0;
    virtual Options getChosenOptions() const = 0;
};
