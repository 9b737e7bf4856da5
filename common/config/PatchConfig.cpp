/*
 * Joins the address parts exactly as they stand, so host and basePath must each bring their
 * closing slash.
 */
#include "common/config/PatchConfig.h"

#include "kvl_settings.h"

std::string PatchConfig::InfoAddress(std::string_view fileName) const
{
    std::string address = host + basePath + kPatchInfoFolder;
    address += fileName;
    return address;
}

PatchConfig BuiltInPatchConfig()
{
    return PatchConfig{std::string(KVL_PATCH_HOST) + "/", KVL_SERVER_BASE, "SOFTWARE\\Tandro\\KVL"};
}
