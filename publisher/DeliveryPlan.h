// What a run changed on the server, in the order a tree copied to a CDN's origin by other
// tools must be uploaded: first the new objects (which no one asks for before a statement
// names them), then the files at fixed addresses that changed (for launchers that read
// the tree at those addresses), the entry point last. Every fixed address listed is one a
// cache may hold an older answer for: they are the addresses to purge.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct DeliveryPlan {
    std::vector<std::string> newObjects;  // below the server folder
    std::vector<std::string> changed;     // fixed addresses with new bytes
    std::vector<std::string> removed;     // fixed addresses no longer in the tree
    std::vector<std::string> entryPoint;  // in upload order, the release statement last
    std::int64_t expires = 0;             // of the statement written (UTC seconds)
};

// Writes `plan` to `out`, one address a line below the server folder `serverFolder`
// (ending in "/"), each with its kind: "object", "changed", "removed", "entry".
void PrintDeliveryPlan(std::FILE* out, const DeliveryPlan& plan, const std::string& serverFolder);
