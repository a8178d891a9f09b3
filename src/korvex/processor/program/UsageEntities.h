#pragma once

#include "korvex/presets/banks/ProgramBankManagerStore.h"
#include "korvex/presets/packs/KorvexProfilesManager.h"
#include "lumen/usage/UsageRecords.h"

/** What a program plays, for the usage reports: its profile or else the product, itself if it is a signal chain from
    the exchange, and the traces from the exchange that it refers to.
*/
std::vector<UsageEntity> findUsageEntities (const Halden::Program& program, const KorvexProfilesManager& profiles,
                                            ProgramBankManagerStore& store);

/** Whether a change of this program entry can change the answer. */
bool affectsUsageEntities (const std::string& key);
