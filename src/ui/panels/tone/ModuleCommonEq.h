#pragma once

#include "korvex/product/ParameterBlocks.h"
#include "ui/panels/base/AnalysedModule.h"

/** The panel of each of the three EQs. Every edit makes the analyser's EQ controls follow this EQ. */
class ModuleCommonEq final : public AnalysedModule
{
public:
    struct EqParamsAndMetadata
    {
        EqParameterBlock parameters;
        ModuleId moduleId;
        int eqIndex; ///< the number by which the analyser knows this EQ
        juce::String headerText;
    };

    ModuleCommonEq (KorvexProfilerAudioProcessor&, PanelForm, const juce::String& name, const EqParamsAndMetadata&);

private:
    struct CutRow;

    void headerClicked() override;
    bool isShownInAnalyser() const override;
    float getHoverMarkInset() const override { return 54.0f; }

    void addCut (const EqParameterBlock::Cut&, const CutRow&);
    void addBand (const EqParameterBlock::Band&, size_t row);

    /** Turning the knob switches the section on, if one is given. */
    FilmStripKnob& addEqKnob (const PanelLayout::Knob&, std::optional<int> sectionStatus = {});

    bool isSelectedInAnalyzer() const;
    void selectInAnalyzer();

    const int eqIndex;
};
