#pragma once

namespace Halden
{

template <typename Element>
class AbstractComparator
{
public:
    virtual ~AbstractComparator() = default;

    /** Negative when a orders before b, zero when they are equal, positive otherwise. */
    virtual int compare (const Element& a, const Element& b) const = 0;
    virtual bool equals (const Element& a, const Element& b) const = 0;
};

} // namespace Halden
