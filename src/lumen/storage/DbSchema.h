#pragma once

#include "lumen/storage/SqlConnection.h"

namespace DbSchema
{
/** Creates the tables that are missing, and rebuilds, without its rows, a table whose columns differ. */
void synchronise (SqlConnection& connection);

/** Throws an SqlError that means damage unless SQLite finds the file sound. */
void checkIntegrity (SqlConnection& connection);
} // namespace DbSchema
