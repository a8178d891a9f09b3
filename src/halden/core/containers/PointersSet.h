#pragma once

#include "halden/core/containers/Array.h"

namespace Halden
{

/** An array that refuses a pointer it already holds. */
template <typename Pointer>
class Set : public Array<Pointer>
{
protected:
    Set() = default;

    bool accepts (Pointer value) const override { return ! this->contains (value); }
};

/** An ordered set of pointers that it does not own. */
template <typename T>
class PointersSet : public Set<T*>
{
public:
    PointersSet() = default;
};

/** An ordered set that deletes every element that is removed from it or replaced. */
template <typename T, typename Allocator = ObjectAllocator>
class OwnedPointersSet : public PointersSet<T>
{
public:
    ~OwnedPointersSet() override { this->setCount (0); }

    void clear() override { this->setCount (0); }

protected:
    T* dispose (T* element) override
    {
        Allocator::release (element);
        return nullptr;
    }
};

} // namespace Halden
