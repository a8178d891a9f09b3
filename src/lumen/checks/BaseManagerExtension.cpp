#include "lumen/checks/BaseManagerExtension.h"

#include "lumen/account/AutoLoginManager.h"

BaseManagerExtension::BaseManagerExtension (AutoLoginManager* context, const char* actionMessage)
    : owner (*context),
      message (actionMessage)
{
}

void BaseManagerExtension::requestCheck (bool hasFreshResult, std::function<void()> fetch)
{
    activated = true;

    if (hasFreshResult)
        return owner.sendActionMessage (message);

    if (checkInProgress.exchange (true))
        return;

    owner.getThreadPool().addJob (
        [this, fetch = std::move (fetch)]
        {
            owner.refreshLoginIfNeeded (false);
            runAndPrintErrors (fetch);

            // A request that comes before the flag is cleared is answered by this broadcast.
            owner.sendActionMessage (message);
            checkInProgress = false;
        });
}
