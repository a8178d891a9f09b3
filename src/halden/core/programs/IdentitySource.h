#pragma once

#include <functional>
#include <string>

namespace Halden
{

struct UserIdentity
{
    std::string userId;
    std::string userName;
};

/** Says who is signed in. It is asked on whichever thread makes a new program. */
using IdentitySource = std::function<UserIdentity()>;

/** Replaces the process's source; an empty one removes it. The old source is not running when this returns. */
void setIdentitySource (IdentitySource source);

/** The author of new programs: empty while there is no source, or nobody is signed in. */
UserIdentity getSignedInUser();

} // namespace Halden
