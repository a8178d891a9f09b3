#pragma once

#include "ml_lib/tensor/core/Tensor.h"

constexpr std::size_t TL_GRAPH_HASHTABLE_SIZE = 32771; // a prime

/** A set of tensors with linear probing. Nothing is ever removed, so a slot can index data kept beside the set. */
using tl_hash_table = std::array<const tl_tensor*, TL_GRAPH_HASHTABLE_SIZE>;

std::size_t tl_hash (const tl_tensor* p);

/** The slot that holds p, or the empty one that would; TL_GRAPH_HASHTABLE_SIZE if the set is full. */
std::size_t tl_hash_find (const tl_hash_table& table, const tl_tensor* p);

/** True if p was there already. */
bool tl_hash_insert (tl_hash_table& table, const tl_tensor* p);
bool tl_hash_contains (const tl_hash_table& table, const tl_tensor* p);
