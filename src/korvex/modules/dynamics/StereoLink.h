#pragma once

namespace Halden
{
struct StereoPair
{
    float left, right;
};

/** Mixes each side chain into the other, until at a link of 1 both are their mean.
    It mixes signed samples, not levels, so a signal in opposite polarity cancels. Presets rely on that.
*/
inline StereoPair linkSideChains (float left, float right, float link)
{
    const float across = link * 0.5f;
    return { (1.0f - across) * left + across * right, (1.0f - across) * right + across * left };
}
} // namespace Halden
