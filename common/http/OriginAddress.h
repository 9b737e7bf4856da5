// An address that no cache on the way has answered before, for the bounded tries after a
// cache gave what does not hold: `address` with a query that is new for every call. A
// static server ignores the query; a cache that keeps the query in its key (what every
// cache does unless told otherwise) has no answer stored for it and asks the server.
#pragma once

#include <cstdint>
#include <string>

// `address` with "?fresh=" and `token` in 16 hex digits.
std::string AddressWithToken(const std::string& address, std::uint64_t token);

// `address` with a token that differs between calls, processes and machines' clocks.
std::string OriginAddress(const std::string& address);
