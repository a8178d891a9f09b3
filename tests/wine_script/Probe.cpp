// A Windows program for scripts/wine's own check: it crashes, or ends with the exit code that it is given.
//   wine_script_tests.exe crash | wine_script_tests.exe CODE

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main (int argc, char** argv)
{
    if (argc != 2)
        return 64;

    std::printf ("probe: %s\n", argv[1]);
    std::fflush (stdout);

    if (std::strcmp (argv[1], "crash") == 0)
    {
        // Both volatile, or the compiler drops the write.
        volatile int* volatile nowhere = nullptr;
        *nowhere = 1;
    }

    return std::atoi (argv[1]);
}
