#pragma once

#include "korvex/processor/KorvexUserInterface.h"

/** What the plug-in's processor is built with: it makes the editor, and keeps the product's look and feel the
    process's default for as long as any instance lives. */
std::unique_ptr<KorvexUserInterface> createProductUserInterface();
