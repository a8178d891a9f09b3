#pragma once

#include "lumen/storage/DbStorage.h"

class AutoLoginManager;

/** Sends the signed-in account's closed usage entries to the service in batches, and deletes those it accepts. */
class UsageUploader
{
public:
    UsageUploader (DbStorage& storage, AutoLoginManager& login);

    /** Does nothing unless enough time has passed and enough entries wait. Throws the database's errors. */
    void uploadIfDue();

private:
    void uploadBatch (const std::string& accountIdentity);

    DbStorage& storage;
    AutoLoginManager& login;
    std::int64_t lastUploadMs;
    std::int64_t lastAttemptMs;
};
