#pragma once

#include "korvex/tracing/analysis/LevelAdvice.h"
#include "ui/widgets/dialogs/AlertManager.h"

/** Shows the verdict on a recording. The callback gets 1 to proceed, and 0 to go back from levels that are not good. */
void showAudioLevelsDialog (const LevelAdvice& advice, juce::Component& editor, AlertManager::Callback onAnswer);
