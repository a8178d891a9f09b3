#pragma once

#include "exchange-standin/service/Catalogue.h"

namespace standin
{
/** Fills the catalogue with traces and a pack that the plug-in can really load and play. */
CatalogueContent makeProductContent();
} // namespace standin
