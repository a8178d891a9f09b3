#pragma once

#include "ml_lib/training/model/ModelConfig.h"

#include <string_view>

/** The names that a request's "predefined_config" can have; a configuration's number is its index. */
std::vector<std::string_view> getPredefinedConfigNames();

/** Any other name gives "EWA_STANDARD". */
ModelConfig getPredefinedConfig (std::string_view name);
