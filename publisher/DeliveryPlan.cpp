/*
 * Prints the plan one address a line, taking removals after the changed files and before the entry
 * point, and flushes the stream once all are written.
 */
#include "publisher/DeliveryPlan.h"

void PrintDeliveryPlan(std::FILE* out, const DeliveryPlan& plan, const std::string& serverFolder)
{
    const std::pair<const char*, const std::vector<std::string>*> kinds[] = {
        {"object", &plan.newObjects}, {"changed", &plan.changed}, {"removed", &plan.removed},
        {"entry", &plan.entryPoint}};
    for (const auto& [kind, names] : kinds)
        for (const std::string& name : *names)
            std::fprintf(out, "%s %s%s\n", kind, serverFolder.c_str(), name.c_str());
    std::fflush(out);
}
