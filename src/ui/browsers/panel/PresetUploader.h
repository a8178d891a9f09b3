#pragma once

#include "halden/core/programs/Program.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** The exchange's upload flows, as the traces panel uses them. The programs that it is given are copies. */
class PresetUploader
{
public:
    using ProgramPtr = std::shared_ptr<Halden::Program>;

    struct Options
    {
        bool hidden = false;
        std::optional<std::string> impersonatedUserId;
    };

    virtual ~PresetUploader() = default;

    virtual void uploadProgram (ProgramPtr, juce::Component& editor, const Options&) = 0;
    virtual void uploadFolder (const std::string& name, std::vector<ProgramPtr>, juce::Component& editor,
                               const Options&) = 0;

    /** The form that is lent to the dialog of an advanced upload, and what it holds now. */
    virtual juce::Component& getOptionsForm() = 0;
    virtual Options getChosenOptions() const = 0;
};
