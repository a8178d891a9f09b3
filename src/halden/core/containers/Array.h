#pragma once

#include "halden/core/containers/AbstractComparator.h"
#include "halden/core/containers/HeapBlock.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace Halden
{

/** A growable array of pointers, for one thread. Indices are not checked, and removing never shrinks the storage.

    The set and owning flavours differ only in `accepts` and `dispose`.
*/
template <typename Pointer>
class Array
{
public:
    static constexpr int defaultCapacity = 16;

    explicit Array (int capacity = defaultCapacity) : block (capacity) {}
    virtual ~Array() = default;

    int size() const { return count; }
    bool isEmpty() const { return count == 0; }
    int getCapacity() const { return static_cast<int> (block.size()); }

    Pointer operator[] (int index) const { return block[index]; }
    const Pointer* begin() const { return block.data(); }
    const Pointer* end() const { return block.data() + count; }

    /** -1 when the value is absent. */
    int indexOf (Pointer value) const
    {
        const auto* found = std::find (begin(), end(), value);
        return found != end() ? static_cast<int> (found - begin()) : -1;
    }

    bool contains (Pointer value) const { return indexOf (value) >= 0; }
    int countOccurrences (Pointer value) const { return static_cast<int> (std::count (begin(), end(), value)); }
    bool equals (const Array& other) const { return std::equal (begin(), end(), other.begin(), other.end()); }

    void ensureAllocatedSize (int required)
    {
        if (required > getCapacity())
            block.setSize (required * 3 / 2 + 1);
    }

    virtual bool set (int index, Pointer value)
    {
        if (! accepts (value))
            return false;

        dispose (std::exchange (block[index], value));
        return true;
    }

    bool insert (int index, Pointer value)
    {
        if (! accepts (value))
            return false;

        ensureAllocatedSize (count + 1);
        std::copy_backward (slot (index), slot (count), slot (count + 1));
        block[index] = value;
        ++count;
        return true;
    }

    bool insertFirst (Pointer value) { return insert (0, value); }
    bool append (Pointer value) { return insert (count, value); }
    bool add (Pointer value) { return append (value); }
    bool addIfAbsent (Pointer value) { return ! contains (value) && add (value); }

    /** True when every element of the other array was taken. */
    bool insertAll (int index, const Array& other)
    {
        const int countBefore = count;
        ensureAllocatedSize (count + other.count);

        for (auto value : other)
            insert (index + count - countBefore, value);

        return count == countBefore + other.count;
    }

    bool addAll (const Array& other) { return ! other.isEmpty() && insertAll (count, other); }

    /** Gives the element back, or null when the array owned and deleted it. */
    Pointer removeAt (int index)
    {
        move (index, count - 1);
        --count;
        return dispose (std::exchange (block[count], nullptr));
    }

    Pointer removeFirst() { return removeAt (0); }
    Pointer removeLast() { return removeAt (count - 1); }

    void removeRange (int first, int last, bool includeLast)
    {
        const int limit = includeLast ? last + 1 : last;

        if (first >= limit)
            return;

        std::rotate (slot (first), slot (limit), slot (count));
        setCount (count - (limit - first));
    }

    bool removeFirstOccurrence (Pointer value)
    {
        const int index = indexOf (value);

        if (index >= 0)
            removeAt (index);

        return index >= 0;
    }

    bool removeLastOccurrence (Pointer value)
    {
        for (int index = count - 1; index >= 0; --index)
        {
            if (block[index] == value)
            {
                removeAt (index);
                return true;
            }
        }

        return false;
    }

    bool removeAllOccurrences (Pointer value)
    {
        return removeIf ([value] (Pointer element) { return element == value; });
    }

    void removeAllOf (const Array& other)
    {
        removeIf ([&other] (Pointer element) { return other.contains (element); });
    }

    void retainAllOf (const Array& other)
    {
        removeIf ([&other] (Pointer element) { return ! other.contains (element); });
    }

    /** Drops the elements from newCount on, or adds null slots. */
    virtual void setCount (int newCount)
    {
        while (count > newCount)
            removeLast();

        ensureAllocatedSize (newCount);
        count = newCount;
    }

    virtual void clear()
    {
        setCount (0);
        block.setSize (0);
    }

    /** Forgets the pointers without disposing of them; the count stays. */
    void nullifyRange (int first, int last) { std::fill (slot (first), slot (std::max (first, last)), nullptr); }
    void nullifyAll() { nullifyRange (0, count); }

    void move (int from, int to)
    {
        if (from < to)
            std::rotate (slot (from), slot (from + 1), slot (to + 1));
        else
            std::rotate (slot (to), slot (from), slot (from + 1));
    }

    void swap (int i, int j) { std::swap (block[i], block[j]); }

    /** Sorts the slots first to last, both included. Equal elements may change their order. */
    void sort (const AbstractComparator<Pointer>& comparator, int first, int last)
    {
        std::sort (slot (first), slot (last + 1), [&] (Pointer a, Pointer b) { return comparator.compare (a, b) < 0; });
    }

protected:
    virtual bool accepts (Pointer) const { return true; }

    /** Sees every element that leaves the array, and gives what is left of it. */
    virtual Pointer dispose (Pointer element) { return element; }

private:
    static_assert (std::is_pointer_v<Pointer>);

    Pointer* slot (int index) { return block.data() + index; }

    template <typename Predicate>
    bool removeIf (Predicate shouldGo)
    {
        const int countBefore = count;

        for (int index = count - 1; index >= 0; --index)
            if (shouldGo (block[index]))
                removeAt (index);

        return count < countBefore;
    }

    int count = 0;
    HeapBlock<Pointer> block;
};

} // namespace Halden
