#pragma once

#include <limits>
#include <vector>

/** The heights of a concertina's panels, from top to bottom. */
struct ConcertinaSizes
{
    struct Panel
    {
        int size, minSize;
        int maxSize = std::numeric_limits<int>::max();
    };

    /** A copy that fills the height as far as the limits allow. Open panels share the spare room and the last panel
        takes what is left; a shortfall is taken from the last panel upwards. */
    ConcertinaSizes fittedInto (int totalHeight) const;

    std::vector<Panel> panels;
};
