#pragma once

/** The kinds of item that this product has on the exchange, as the service names them. */
namespace EntityTypes
{
constexpr auto signalChain = "full_signal_chain";
constexpr auto compressor = "compressor";
constexpr auto individualModel = "entity_type_9";
constexpr auto folder = "folder_type";
} // namespace EntityTypes
