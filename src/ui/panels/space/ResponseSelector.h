#pragma once

#include "ui/panels/base/PanelView.h"
#include "ui/panels/space/ResponseCatalogue.h"
#include "ui/widgets/fields/ComboBoxWithClickCallback.h"

#include <map>

/** The screen of the reverb and the delay: it shows the module's impulse response, and changes it by arrows or a menu,
    each change as one undo step. In a pack without lengths, the TIME row is the owner's. */
class ResponseSelector final : public PanelView
{
public:
    ResponseSelector (KorvexProfilerAudioProcessor&, PanelForm, const char* modelKey, ResponseCatalogue);

    void refreshView() override;
    void layoutComponents() override;

    void setTimeText (const juce::String& text) { timeValue->setText (text, juce::dontSendNotification); }
    std::function<void()> onTimeClicked;

private:
    using Step = ResponseCatalogue::Model (ResponseCatalogue::*) (std::string_view, int) const;

    juce::Label& addRow (const juce::String& name, int y, std::function<void()> onClick);
    void addScreenText (juce::Label&, int rightReserve = 0);
    std::array<juce::Label*, 2> addArrows (const juce::String& name, int y, Step);

    void rebuildModelMenu();
    void applyMenuChoice();
    void writeModel (const ResponseCatalogue::Model&);
    void refreshModelDisplay();

    const std::string modelKey;
    const ResponseCatalogue catalogue;

    ComboBoxWithClickCallback& modelMenu;
    std::map<int, ResponseCatalogue::Choice> menuItems; // by item id

    juce::Label* unitValue;
    juce::Label* typeValue;
    juce::Label* timeValue;
    std::array<juce::Label*, 2> lengthArrows {};

    struct ScreenText
    {
        juce::Label* label;
        int rightReserve; ///< in design units
    };

    std::vector<ScreenText> screenTexts;
    std::string shownModelName;
};
