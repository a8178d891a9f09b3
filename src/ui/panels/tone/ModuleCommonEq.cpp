#include "ui/panels/tone/ModuleCommonEq.h"

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/keys/SessionKeys.h"

struct ModuleCommonEq::CutRow
{
    const char* caption;
    int switchX, knobX, menuX;
};

namespace
{
using namespace PanelLayout;

constexpr ValueRange frequencyRange { 20.0f, 22000.0f, 0, "Hz", Halden::CurveType::slowStart };
constexpr ValueRange gainRange { -15.0f, 15.0f, 1, "dB" };
constexpr double frequencySkew = 0.5;

constexpr int leftSwitchX = 14;
constexpr int rightSwitchX = 215;
constexpr int gainX = 44;
constexpr int bandwidthX = 113;
constexpr int frequencyX = 183;
constexpr int switchAboveKnob = 30;

constexpr int cutStrip = 1;
constexpr int cutY = 105;
constexpr int cutLabelY = 73;
constexpr int highPassMenuX = 96;
constexpr int lowPassMenuX = 132;
constexpr int slopeMenuY = 108;
constexpr int slopeMenuWidth = 38;

struct BandRow
{
    int strip, y, labelY;
};

constexpr BandRow bandRows[] { { 2, 185, 141 }, { 3, 271, 227 }, { 4, 358, 314 } };
} // namespace

ModuleCommonEq::ModuleCommonEq (KorvexProfilerAudioProcessor& owner, PanelForm panelForm, const juce::String& name,
                                const EqParamsAndMetadata& eq)
    : AnalysedModule (owner, panelForm, name, eq.moduleId, "ModuleEqDark.png"),
      eqIndex (eq.eqIndex)
{
    addHeader (eq.headerText, eq.parameters.status, wideTitleRightOfCentre);
    getStatusSwitch().onClick = [this] { selectInAnalyzer(); };

    addCut (eq.parameters.getHighPass(), { "HP", leftSwitchX, gainX, highPassMenuX });
    addCut (eq.parameters.getLowPass(), { "LP", rightSwitchX, frequencyX, lowPassMenuX });

    for (size_t band = 0; band < std::size (bandRows); ++band)
        addBand (eq.parameters.getBand ((int) band), band);

    finishConstruction();
}

void ModuleCommonEq::addCut (const EqParameterBlock::Cut& cut, const CutRow& row)
{
    addEqKnob ({ cut.frequency, row.caption, cutStrip, row.knobX, cutY, cutLabelY, frequencyRange }, cut.status)
        .setSkewFactor (frequencySkew);
    addSwitch ({ cut.status, row.switchX, cutY - switchAboveKnob }).onClick = [this] { selectInAnalyzer(); };

    const ParameterMenu::Choices slopes { .parameter = cut.slope,
                                          .items = { "6 dB", "12 dB", "18 dB", "24 dB", "30 dB", "36 dB", "48 dB",
                                                     "72 dB", "96 dB" },
                                          .gesture = Gesture::with };

    addMenu ({ row.menuX, slopeMenuY, slopeMenuWidth }, slopes).onChoice = [this] { selectInAnalyzer(); };
}

void ModuleCommonEq::addBand (const EqParameterBlock::Band& band, size_t row)
{
    const auto [strip, y, labelY] = bandRows[row];

    addEqKnob ({ band.gain, "dB", strip, gainX, y, labelY, gainRange }, band.status);
    addEqKnob ({ band.bandwidth, "Q", strip, bandwidthX, y });
    addEqKnob ({ band.frequency, "Hz", strip, frequencyX, y, labelY, frequencyRange }).setSkewFactor (frequencySkew);
    addSwitch ({ band.status, leftSwitchX, y - switchAboveKnob }).onClick = [this] { selectInAnalyzer(); };
}

FilmStripKnob& ModuleCommonEq::addEqKnob (const Knob& row, std::optional<int> sectionStatus)
{
    auto& knob = addKnob (row);

    knob.onValueChange = [this, sectionStatus]
    {
        if (sectionStatus)
            switchOn (*sectionStatus);

        selectInAnalyzer();
    };

    return knob;
}

void ModuleCommonEq::headerClicked()
{
    korvex.setSessionMetadataChecked (SessionKeys::showSpectrum, true);

    if (! isSelectedInAnalyzer())
        selectInAnalyzer();
}

bool ModuleCommonEq::isShownInAnalyser() const
{
    return getSessionFlag (SessionKeys::showSpectrum) && isSelectedInAnalyzer();
}

bool ModuleCommonEq::isSelectedInAnalyzer() const
{
    return Halden::json::asInt (korvex.getSessionMetadata (SessionKeys::analyzerEqControlIsMaster), -1) == eqIndex;
}

void ModuleCommonEq::selectInAnalyzer()
{
    if (! getStatusSwitch().getToggleState())
        return;

    korvex.setSessionMetadataChecked (SessionKeys::analyzerEqControlIsMaster, eqIndex);
    korvex.setSessionMetadataChecked (SessionKeys::analyzerShowEqControl, true);
}
