/*
 * Formats a message in full and hands it to the callback, if one is set; the text lives only until
 * the callback returns.
 */
#include "ml_lib/tensor/gpu/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

void (*tl_gpu_log_callback) (tl_log_level, const char*, void*) = nullptr;
void* tl_gpu_log_user_data = nullptr;

void tl_gpu_log (tl_log_level level, const char* format, ...)
{
    if (tl_gpu_log_callback == nullptr)
        return;

    std::va_list arguments;
    va_start (arguments, format);
    // A formatting error gives a negative length, which counts as zero.
    std::string text (std::max (std::vsnprintf (nullptr, 0, format, arguments), 0), ' ');
    va_end (arguments);

    // Measuring has used up the argument list, so it is started afresh.
    va_start (arguments, format);
    std::vsnprintf (text.data(), text.size() + 1, format, arguments);
    va_end (arguments);

    tl_gpu_log_callback (level, text.c_str(), tl_gpu_log_user_data);
}
