#pragma once

#include "lumen/client/LumenEndpoints.h"

/** This product as the exchange knows it. Reads the user's override of the service address anew. */
LumenEndpoints makeProductEndpoints();
