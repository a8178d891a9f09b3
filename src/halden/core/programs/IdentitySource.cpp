/*
 * Holds one shared callback that says who is signed in, and guards both replacing and calling it
 * with one mutex.
 */
#include "halden/core/programs/IdentitySource.h"

#include <mutex>
#include <utility>

namespace Halden
{
namespace
{
struct InstalledSource
{
    std::mutex mutex;
    IdentitySource source;
};

InstalledSource& installed()
{
    static InstalledSource instance;
    return instance;
}
} // namespace

void setIdentitySource (IdentitySource source)
{
    const std::scoped_lock lock (installed().mutex);
    installed().source = std::move (source);
}

UserIdentity getSignedInUser()
{
    // The source runs under this lock, which is not recursive, so it must not call either function
    // here.
    const std::scoped_lock lock (installed().mutex);
    return installed().source ? installed().source() : UserIdentity {};
}

} // namespace Halden
