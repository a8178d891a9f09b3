/*
 * Shows a running trace as a list of rows that grows with the manager's stage. The constructor
 * makes a label, a busy indicator and a check mark for each entry of the steps table, and
 * refreshView then just switches their visibility. The stage's number serves as the row index,
 * which ties TraceStage, the table and the rows to one order. Both percentage bars watch the same
 * shownProgress.
 */
#include "ui/capture/screens/TracerComponentTracingScreen.h"

#include "korvex/tracing/TracingManager.h"
#include "ui/look/Fonts.h"
#include "ui/look/styles/PopupAlertsLookAndFeel.h"

namespace
{
struct Step
{
    const char* text;
    int top;
};

// In the order of TraceStage.
constexpr Step steps[] { { "Aligning processed audio", 144 },
                         { "Analyzing compression curve", 178 },
                         { "Optimizing dynamic response", 213 },
                         { "Shaping frequency spectrum", 247 } };

constexpr int markLeft = 454, labelLeft = 481, labelWidth = 350, rowHeight = TracerStyle::labelHeight;
// The first bar shares its top, 247, with the fourth row: it is visible during the dynamic fit
// alone, when that row has not been reached. The second lies below all four rows.
constexpr int barWidth = 215, dynamicFitBarTop = 247, trainingBarTop = 282;
constexpr float headingFontHeight = 29, headingCentreY = 103;
constexpr float headingWidth = 250, headingHeight = 25; // in pixels at every scale
} // namespace

TracerComponentTracingScreen::StepRow::StepRow (int stepNumber, const juce::String& text)
    : label ({}, text),
      doneMark ("Step " + juce::String (stepNumber) + " complete", juce::DrawableButton::ImageFitted)
{
    TracerStyle::styleLabel (label, labelWidth, juce::Justification::centredLeft);
    TracerStyle::styleMark (doneMark, TracerStyle::checkMarkIcon, TracerStyle::accentColour, rowHeight);
    // The row's progress stays unknown, so a percentage would say nothing.
    busyIndicator.setPercentageDisplay (false);
    busyIndicator.setSize (rowHeight, rowHeight);
}

TracerComponentTracingScreen::TracerComponentTracingScreen (TracerComponent& owner)
    : TracerScreen (owner, "TracerComponentTracingScreen", 2)
{
    for (const auto& step : steps)
    {
        // The argument is evaluated before the vector grows, so the first row gets 0 + 1 = 1 as
        // its number. The rows are held by pointer because each busy indicator refers to the
        // unknownProgress in its own row, which therefore must not move.
        auto& row = *rows.emplace_back (std::make_unique<StepRow> (static_cast<int> (rows.size()) + 1, step.text));
        addChildComponent (row.label);
        addChildComponent (row.busyIndicator);
        addChildComponent (row.doneMark);
    }

    // Gives the page its first line before refreshView has run.
    rows.front()->label.setVisible (true);

    for (auto* bar : { &dynamicFitBar, &trainingBar })
    {
        bar->setLookAndFeel (PopupAlertsLookAndFeel::getInstance());
        bar->setSize (barWidth, rowHeight);
        addChildComponent (bar);
    }

    setPageSize();
}

void TracerComponentTracingScreen::refreshView()
{
    const TraceStage stage = view.manager.stage;
    const auto currentStep = static_cast<std::size_t> (stage);
    // The bars hold a reference to this member, so copying the value is all it takes to move them.
    shownProgress = view.manager.progress;

    // At stage 2, for example, labels 0 to 2 are visible, row 2 is busy, and rows 0 and 1 carry
    // check marks.
    for (std::size_t step = 0; step < rows.size(); ++step)
    {
        rows[step]->label.setVisible (step <= currentStep);
        rows[step]->busyIndicator.setVisible (step == currentStep);
        rows[step]->doneMark.setVisible (step < currentStep);
    }

    dynamicFitBar.setVisible (stage == TraceStage::dynamicFit);
    trainingBar.setVisible (stage == TraceStage::shaping && view.manager.tracesModel);
}

void TracerComponentTracingScreen::layoutComponents()
{
    auto& helper = getResizeHelper();

    for (std::size_t step = 0; step < rows.size(); ++step)
    {
        helper.setScaledBoundsXY (rows[step]->label, labelLeft, steps[step].top);
        helper.setScaledBoundsXY (rows[step]->busyIndicator, markLeft, steps[step].top);
        helper.setScaledBoundsXY (rows[step]->doneMark, markLeft, steps[step].top);
    }

    helper.setScaledBoundsXY (dynamicFitBar, labelLeft, dynamicFitBarTop);
    helper.setScaledBoundsXY (trainingBar, labelLeft, trainingBarTop);
}

void TracerComponentTracingScreen::paintTexts (juce::Graphics& g)
{
    const auto scale = static_cast<float> (getScale());
    // The centre follows the scale while the box keeps its size: at scale 0.5 the centre is at
    // 51.5 and the top at 51.5 - 12.5 = 39.
    const juce::Rectangle<float> heading ((float) getWidth() / 2 - headingWidth / 2,
                                          headingCentreY * scale - headingHeight / 2, headingWidth, headingHeight);

    g.setFont (makeFont (getInterBoldTypeface(), headingFontHeight * scale));
    g.drawText ("Tracing in progress...", heading, juce::Justification::centred, true);
}
