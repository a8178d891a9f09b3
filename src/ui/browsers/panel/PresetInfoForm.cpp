/*
 * Puts the editable texts of a trace into an alert window and collects them again afterwards. One
 * table drives both directions, so a row added to it is shown and read back without further code.
 * The category is the exception: it is a combo box whose shown labels and stored values come from
 * two lists matched by position.
 */
#include "ui/browsers/panel/PresetInfoForm.h"

#include "halden/juce_ext/Conversions.h"
#include "korvex/product/keys/PresetBrowserUtils.h"
#include "korvex/product/keys/ProgramKeys.h"

using Halden::juce_ext::toJuceString;

namespace
{
constexpr auto& categoryLabels = PresetBrowserUtils::firstTraceCategories;
constexpr auto& categoryValues = PresetBrowserUtils::secondTraceCategories;

struct TextField
{
    const char* key;
    const char* label;
    std::optional<ProgramType> onlyFor;
};

// Rows may share a key only if no type matches two of them, since the key also names the editor in
// the window. A tracer model gets "Color: " and "Notes: ".
constexpr TextField textFields[] = {
    { ProgramKeys::tracePreamp, "Color: ", ProgramType::userTrace },
    { ProgramKeys::tracePreamp, "Color: ", ProgramType::tracerModel },
    { ProgramKeys::traceCompressor, "Dynamics: ", ProgramType::userTrace },
    { ProgramKeys::traceCompressor, "Compression: ", ProgramType::compressorTrace },
    { ProgramKeys::traceMasterEq, "Master EQ: ", ProgramType::userTrace },
    { ProgramKeys::traceEffect, "Effects: ", ProgramType::userTrace },
    { ProgramKeys::traceNotes, "Notes: ", std::nullopt },
};

void addCategoryBox (juce::AlertWindow& window, const std::string& category)
{
    const juce::StringArray labels (categoryLabels.data(), (int) categoryLabels.size());
    const juce::StringArray values (categoryValues.data(), (int) categoryValues.size());

    window.addComboBox (ProgramKeys::traceCategory, labels, "Category: ");
    // An unlisted category has index -1, which leaves the box without a selection.
    window.getComboBoxComponent (ProgramKeys::traceCategory)
        ->setSelectedItemIndex (values.indexOf (toJuceString (category)), juce::dontSendNotification);
}
} // namespace

void PresetInfoForm::addFields (juce::AlertWindow& window, ProgramType type, const Halden::Program& trace)
{
    window.addTextEditor ("PresetName", toJuceString (trace.getName()), "Preset Name: ");
    window.getTextEditor ("PresetName")->setReadOnly (true);

    if (type == ProgramType::userTrace)
        addCategoryBox (window, trace.getMetadataText (ProgramKeys::traceCategory));

    for (const auto& field : textFields)
        if (field.onlyFor.value_or (type) == type)
            window.addTextEditor (field.key, toJuceString (trace.getMetadataText (field.key)), field.label);
}

std::map<std::string, std::string> PresetInfoForm::readFields (const juce::AlertWindow& window)
{
    std::map<std::string, std::string> texts;

    // Editors that addFields left out for the type are null and skipped; a key listed twice stores
    // the same text twice.
    for (const auto& field : textFields)
        if (const auto* editor = window.getTextEditor (field.key))
            texts[field.key] = editor->getText().toStdString();

    // With nothing selected the index is -1, which the cast would turn into a huge position, so
    // the id is checked first.
    if (const auto* box = window.getComboBoxComponent (ProgramKeys::traceCategory); box && box->getSelectedId() > 0)
        texts[ProgramKeys::traceCategory] = categoryValues[(size_t) box->getSelectedItemIndex()];

    return texts;
}
