#pragma once

#include <cstddef>

class WaveNetModel;

/** How many samples the model's strongest response lies behind the peak of a quiet pulse; it can be negative.
    Listens for `blocks` fixed blocks from the start of the pulse. This leaves the pulse in the model's history, so
    measure with one built for the purpose. */
int measureModelDelay (WaveNetModel& model, std::size_t blocks = 1);
