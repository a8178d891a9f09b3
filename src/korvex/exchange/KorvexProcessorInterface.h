#pragma once

#include "lumen/LumenPluginInterface.h"

class ProgramBankManager;

/** The processor as the exchange sees it. For auditioning it must also be an AudioApplication. */
class KorvexProcessorInterface : public LumenPluginInterface::PluginProcessorInterface
{
public:
    /** Has the open editor, if there is one, load a downloaded program as if it had been picked in a browser. */
    virtual void showSavedProgram (ProgramBankManager& manager, const std::string& bank, const std::string& name) = 0;
};
