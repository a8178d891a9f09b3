#pragma once

#include "halden/core/programs/Program.h"

#include <string>
#include <utility>
#include <vector>

// Both prototypes are built on first use, are shared by the whole process, and may be read from any thread.

/** Every host parameter and program entry with its default. Stored programs are read into a copy of it. */
const Halden::Program& getPrototypeProgram();

/** What a new instance starts with: the same, with a shorter chain and the limiter switched on. */
const Halden::Program& getProcessorPrototypeProgram();

/** The entries that make the sound, with their defaults: the models, their traces and the module positions. */
std::vector<std::pair<std::string, Halden::Json>> getChainEntryDefaults();
