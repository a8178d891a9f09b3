/*
 * A pointer set with open addressing, in which lookup and insertion share one probe sequence that
 * stops at the pointer or at the first empty slot.
 */
#include "ml_lib/tensor/graph/PointerSet.h"

#include <utility>

std::size_t tl_hash (const tl_tensor* p)
{
    return reinterpret_cast<std::uintptr_t> (p) % TL_GRAPH_HASHTABLE_SIZE;
}

std::size_t tl_hash_find (const tl_hash_table& table, const tl_tensor* p)
{
    for (std::size_t probe = 0; probe < table.size(); ++probe)
    {
        // Wraps round: after slot 32770 comes slot 0.
        const auto slot = (tl_hash (p) + probe) % table.size();

        if (table[slot] == nullptr || table[slot] == p)
            return slot;
    }

    return TL_GRAPH_HASHTABLE_SIZE;
}

bool tl_hash_insert (tl_hash_table& table, const tl_tensor* p)
{
    const auto i = tl_hash_find (table, p);
    TL_ASSERT (i < TL_GRAPH_HASHTABLE_SIZE);
    // Writing p over itself changes nothing, so the old value alone tells whether it was there.
    return std::exchange (table[i], p) == p;
}

bool tl_hash_contains (const tl_hash_table& table, const tl_tensor* p)
{
    const auto i = tl_hash_find (table, p);
    return i < TL_GRAPH_HASHTABLE_SIZE && table[i] == p;
}
