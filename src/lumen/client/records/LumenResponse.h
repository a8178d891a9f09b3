#pragma once

#include <juce_core/juce_core.h>

/** What every reply record holds. An operation returns its error text; the field here is for the caller to fill. */
struct LumenResponse
{
    int statusCode = 0;
    juce::String errorText;
};
