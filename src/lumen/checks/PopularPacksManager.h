#pragma once

#include "lumen/checks/BaseManagerExtension.h"

/** The list of popular packs, which is kept in the local namespace for a week. */
class PopularPacksManager : protected BaseManagerExtension
{
public:
    /** Ends in LumenMessages::popularPacksUpdated. */
    void requestPopularPacksCheck (bool force);

protected:
    explicit PopularPacksManager (AutoLoginManager* owner);

private:
    bool hasFreshList() const;
    void fetchPopularPacks (bool force);
};
