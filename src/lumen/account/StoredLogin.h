#pragma once

#include "lumen/account/CipheredFile.h"

/** Carries the two sessions from one run to the next, which spares the first plug-in instance a login. */
namespace StoredLogin
{
void restoreSessions (const CipheredFile& file);

/** Deletes the file when the account session is incomplete. */
void saveSessions (const CipheredFile& file);
} // namespace StoredLogin
