#pragma once

#include <cstdint>

/** Starts the library's clock; later calls change nothing. */
void tl_time_init();

/** Microseconds since the clock was started. */
std::int64_t tl_time_us();

/** The lock around the process's context slots. */
void tl_critical_section_start();
void tl_critical_section_end();
