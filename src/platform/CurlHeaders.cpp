// On Linux JUCE reads a reply's headers through libcurl. It empties its header text at the status line and leaves the
// status line out, then reads that text as if its first line were the status line: the reply's first header is lost,
// and with it, say, the token of a sign-in. The linker's --wrap routes JUCE's settings through this file, which hands
// JUCE an empty line after each status line to stand where the status line would be.

#if defined(__linux__)

#include <atomic>
#include <cstdarg>
#include <cstring>
#include <curl/curl.h>

extern "C" CURLcode __real_curl_easy_setopt (CURL* handle, CURLoption option, ...);

namespace
{
using HeaderCallback = size_t (*) (char* line, size_t size, size_t count, void* userData);

std::atomic<HeaderCallback> readerOfHeaders { nullptr };

bool isStatusLine (const char* line, size_t length)
{
    constexpr char prefix[] = "HTTP/";
    constexpr auto prefixLength = sizeof (prefix) - 1;

    return length >= prefixLength && std::strncmp (line, prefix, prefixLength) == 0
           && std::memchr (line, ':', length) == nullptr;
}

size_t readHeaderLine (char* line, size_t size, size_t count, void* userData)
{
    const auto reader = readerOfHeaders.load();
    const auto taken = reader (line, size, count, userData);

    if (taken == size * count && isStatusLine (line, taken))
    {
        char standIn[] = "\r\n";
        reader (standIn, 1, sizeof (standIn) - 1, userData);
    }

    return taken;
}
} // namespace

extern "C" CURLcode __wrap_curl_easy_setopt (CURL* handle, CURLoption option, ...)
{
    va_list arguments;
    va_start (arguments, option);
    CURLcode result;

    // The option's number tells the kind of its one argument, as libcurl itself reads it.
    if (option < CURLOPTTYPE_OBJECTPOINT)
    {
        result = __real_curl_easy_setopt (handle, option, va_arg (arguments, long));
    }
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
    {
        result = __real_curl_easy_setopt (handle, option, va_arg (arguments, void*));
    }
    else if (option < CURLOPTTYPE_OFF_T)
    {
        auto* function = va_arg (arguments, void (*)());

        if (option == CURLOPT_HEADERFUNCTION && function != nullptr)
        {
            readerOfHeaders = reinterpret_cast<HeaderCallback> (function);
            result = __real_curl_easy_setopt (handle, option, &readHeaderLine);
        }
        else
        {
            result = __real_curl_easy_setopt (handle, option, function);
        }
    }
    else if (option < CURLOPTTYPE_BLOB)
    {
        result = __real_curl_easy_setopt (handle, option, va_arg (arguments, curl_off_t));
    }
    else
    {
        result = __real_curl_easy_setopt (handle, option, va_arg (arguments, void*));
    }

    va_end (arguments);
    return result;
}

#endif
