#pragma once

#include <cstdint>

enum tl_log_level : std::int32_t
{
    TL_LOG_LEVEL_ERROR = 2,
    TL_LOG_LEVEL_WARN = 3,
    TL_LOG_LEVEL_INFO = 4
};

/** Hears the GPU back end's messages, which are silent without it. Set it before any back end exists. */
extern void (*tl_gpu_log_callback) (tl_log_level level, const char* text, void* user_data);
extern void* tl_gpu_log_user_data;

/** Formats like printf. */
void tl_gpu_log (tl_log_level level, const char* format, ...);
