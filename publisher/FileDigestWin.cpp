// SHA-256 with the platform's cryptography (CNG): the Windows build of the publisher.
#include "publisher/FileDigest.h"

#include "common/signed/Sha256.h"
#include "framework/system/CFile.h"
#include "publisher/PublishError.h"

ManifestRecord RecordOfFile(const std::string& path)
{
    CFileStatus status;
    // The digest comes from the contents and the size from the file's status, so the file must
    // stay unchanged between the two calls for the record to agree with itself.
    const auto digest = HashFile(path);
    if (!digest || !CFile::GetStatus(path, status))
        throw PublishError("Cannot read \"" + path + "\" to list it in the manifest.");
    return {*digest, status.m_size};
}

ManifestRecord RecordOfText(std::string_view text)
{
    Sha256 hash;
    hash.Add(text.data(), text.size());
    const auto digest = hash.Finish();
    // Without a digest there is no record to return.
    if (!digest)
        throw PublishError("The system cannot hash with SHA-256.");
    return {*digest, text.size()};
}
