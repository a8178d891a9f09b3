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

            // A request that came while fetching is answered by this broadcast. The flag is cleared first: a request
            // that the broadcast itself prompts, on the message thread, must start a fetch of its own.
            checkInProgress = false;
            owner.sendActionMessage (message);
        });
}
