// Fuzz target of the readers of what the server sends for the publisher's signature: the
// manifest, the signature file, and (for good measure) the key list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/signed/PatchManifest.h"
#include "common/signed/PublisherKeys.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto manifest = PatchManifest::Parse(text)) {
        // A record read back must say what its line said.
        if (const ManifestRecord* record = manifest->Find("Patchinfo/Version.dat")) {
            const auto again = PatchManifest::Parse(std::string(PatchManifest::kHeader) + "\n" +
                                                    PatchManifest::Line(*record, "Patchinfo/Version.dat"));
            if (!again || again->Find("Patchinfo/Version.dat")->digest != record->digest)
                __builtin_trap();
        }
    }
    ParseSignatureText(text);
    ParsePublisherKeys(text);
    return 0;
}
