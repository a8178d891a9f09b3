#include "ui/widgets/concertina/ConcertinaSizes.h"

#include <algorithm>

namespace
{
using Panel = ConcertinaSizes::Panel;

constexpr int sharingRounds = 4;

/** Returns how much of the offer the panel took. */
int grow (Panel& panel, int offer)
{
    const int taken = std::min (offer, panel.maxSize - panel.size);
    panel.size += taken;
    return taken;
}

void shareOut (std::vector<Panel>& panels, int room)
{
    std::vector<Panel*> openPanels;

    for (auto& panel : panels)
        if (panel.size > panel.minSize && panel.size < panel.maxSize)
            openPanels.push_back (&panel);

    for (int round = 0; round < sharingRounds && room > 0; ++round)
        for (auto sharers = openPanels.size(); sharers > 0; --sharers)
            room -= grow (*openPanels[sharers - 1], room / (int) sharers);

    for (auto panel = panels.rbegin(); panel != panels.rend(); ++panel)
        room -= grow (*panel, room);
}

void takeBack (std::vector<Panel>& panels, int shortfall)
{
    for (auto panel = panels.rbegin(); panel != panels.rend(); ++panel)
    {
        const int given = std::min (shortfall, panel->size - panel->minSize);
        panel->size -= given;
        shortfall -= given;
    }
}
} // namespace

ConcertinaSizes ConcertinaSizes::fittedInto (int totalHeight) const
{
    int minHeight = 0, currentHeight = 0;

    for (const auto& panel : panels)
    {
        minHeight += panel.minSize;
        currentHeight += panel.size;
    }

    auto fitted = *this;
    const int room = std::max (totalHeight, minHeight) - currentHeight;

    if (room > 0)
        shareOut (fitted.panels, room);
    else
        takeBack (fitted.panels, -room);

    return fitted;
}
