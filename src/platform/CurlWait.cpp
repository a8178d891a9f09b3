// On Linux JUCE runs a web request through libcurl, and sleeps between its steps for as long as libcurl suggests.
// Cancelling does not end that sleep, and while a connection is being made it lasts until the time-out, which would
// hold up the host as it unloads the plug-in. The linker's --wrap routes JUCE's question through this file.

#if defined(__linux__)

extern "C" int __real_curl_multi_timeout (void* transfers, long* milliseconds);

extern "C" int __wrap_curl_multi_timeout (void* transfers, long* milliseconds)
{
    constexpr long longestSleepMs = 10;
    const auto result = __real_curl_multi_timeout (transfers, milliseconds);

    // A negative time stands for "no limit".
    if (*milliseconds < 0 || *milliseconds > longestSleepMs)
        *milliseconds = longestSleepMs;

    return result;
}

#endif
