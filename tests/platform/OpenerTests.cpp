/*
 * Checks which links are passed to the desktop and in what form. The first test replaces the
 * opener with a recorder; the second restores the default one and puts a script named xdg-open
 * first in PATH, so that a real launch can be observed.
 */
#include "platform/Files.h"
#include "platform/Opener.h"
#include "support/ScratchHome.h"

#include <gtest/gtest.h>

#include <thread>

using namespace std::literals;

TEST (Opener, RefusesEverythingButWebAndMailLinks)
{
    std::vector<std::string> opened;
    platform::setOpener ([&] (const std::string& target) { return opened.push_back (target), true; });

    for (const auto* link :
         { "file:///etc/passwd", "javascript:x", "/bin/sh", "--help", " http://a", "http://a\nb", "https://", "" })
        EXPECT_FALSE (platform::openLink (link)) << link;

    EXPECT_FALSE (platform::openFile ("/no/such/file"));
    EXPECT_TRUE (platform::openLink ("HTTPS://example.org"));
    EXPECT_TRUE (platform::openLink ("mailto:a@example.org"));

    // The recorder refers to the local vector, so it has to be removed before the test returns.
    platform::setOpener ({});
    // Targets arrive unchanged, capitals included, and nothing refused above reached the opener.
    EXPECT_EQ (opened, (std::vector<std::string> { "HTTPS://example.org", "mailto:a@example.org" }));
}

#ifndef _WIN32 // A shell script stands in for the desktop's opener.
TEST (Opener, ALinkReachesTheDesktopAsOneWordAndRunsNothing)
{
    const support::ScratchFolder folder;
    const auto opener = folder / "xdg-open", record = folder / "record", evidence = folder / "evidence";

    // The script records its argument count and first argument, then renames the finished file, so
    // the polling below cannot read a half-written record.
    ASSERT_TRUE (platform::replaceFile (opener, "#!/bin/sh\nprintf '%s:%s' $# \"$1\" >\"$0.out\" && mv \"$0.out\" "
                                                    + record.string()));
    std::filesystem::permissions (opener, std::filesystem::perms::owner_all);

    platform::setOpener ({});
    // Copied, because setenv may invalidate the pointer from getenv. PATH has to be set.
    const std::string searchPath = std::getenv ("PATH");
    const auto link = "https://example.org/$(touch " + evidence.string() + "); `touch " + evidence.string() + "`";

    setenv ("PATH", (folder.getPath().string() + ":" + searchPath).c_str(), 1);
    EXPECT_TRUE (platform::openLink (link));
    setenv ("PATH", searchPath.c_str(), 1);

    // Waits up to about 30 seconds, since openLink may return before the script has finished.
    for (int tries = 0; tries < 3000 && ! exists (record); ++tries)
        std::this_thread::sleep_for (10ms);

    // The count of 1 shows that the spaces did not split the link. Had a shell expanded it, touch
    // would have created the evidence file.
    EXPECT_EQ (platform::readFile (record, 1000), "1:" + link);
    EXPECT_FALSE (exists (evidence));
}
#endif
