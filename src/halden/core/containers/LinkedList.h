#pragma once

#include "halden/core/containers/Policies.h"

#include <iterator>
#include <list>
#include <utility>

namespace Halden
{

/** A doubly linked list of values. Index 0 is the oldest; look-ups walk from the newest and are not checked. */
template <typename Value>
class LinkedList : private Uncopyable
{
public:
    int size() const { return static_cast<int> (nodes.size()); }
    bool isEmpty() const { return nodes.empty(); }

    const Value& operator[] (int index) const { return *std::prev (nodes.end(), size() - index); }

    void append (Value value) { nodes.push_back (std::move (value)); }

    Value removeAt (int index)
    {
        const auto node = std::prev (nodes.end(), size() - index);
        Value value = std::move (*node);
        nodes.erase (node);
        return value;
    }

    void clear() { nodes.clear(); }

private:
    std::list<Value> nodes;
};

} // namespace Halden
