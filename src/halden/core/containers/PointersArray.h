#pragma once

#include "halden/core/containers/Array.h"

namespace Halden
{

/** An array of pointers that it does not own; slots may be null. */
template <typename T>
class PointersArray : public Array<T*>
{
public:
    PointersArray() = default;
    explicit PointersArray (int numNullSlots) : Array<T*> (numNullSlots) { resize (numNullSlots); }

    void resize (int newCount) { Array<T*>::setCount (newCount); }

    /** Like `move`, but with useGap the elements shift only as far as the null slot nearest to the target. */
    void moveUsingGap (int from, int to, bool useGap)
    {
        const int step = from > to ? 1 : -1;
        int gap = useGap ? to : from;

        while (gap != from && (*this)[gap] != nullptr)
            gap += step;

        this->swap (from, gap);
        this->move (gap, to);
    }
};

/** An array that deletes every element that is removed from it or replaced. */
template <typename T, typename Allocator = ObjectAllocator>
class OwnedPointersArray : public PointersArray<T>
{
public:
    using PointersArray<T>::PointersArray;
    ~OwnedPointersArray() override { this->resize (0); }

    bool set (int index, T* value) override { return (*this)[index] != value && PointersArray<T>::set (index, value); }

    /** Only ever shrinks the array. */
    void setCount (int newCount) override { this->resize (std::min (newCount, this->size())); }

    void clear() override { this->resize (0); }

    /** Leaves the slots in place, null. */
    void deleteAll()
    {
        for (int index = 0; index < this->size(); ++index)
            set (index, nullptr);
    }

protected:
    T* dispose (T* element) override
    {
        Allocator::release (element);
        return nullptr;
    }
};

} // namespace Halden
