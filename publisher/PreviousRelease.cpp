/*
 * Reads a published release back in two steps: the statement is parsed first, and the manifest
 * digest in it leads to the object that is parsed next. A missing statement is an ordinary answer,
 * an empty optional, while a file that is there but cannot be read or parsed throws PublishError.
 */
#include "publisher/PreviousRelease.h"

#include "common/signed/ObjectNames.h"
#include "common/signed/PublishedNames.h"
#include "framework/system/CFile.h"
#include "publisher/PublishError.h"
#include "publisher/TreeFiles.h"
#include "publisher/TreeFolders.h"

namespace {

std::string ReadWholeFile(const std::string& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead))
        throw PublishError("Cannot read \"" + path + "\".");
    const std::uint64_t length = file.GetLength();
    std::string content(static_cast<std::size_t>(length), '\0');
    // An empty file skips the read and gives empty text, which the parsers then judge; a short
    // read counts as a failure.
    if (length != 0 && file.Read(content.data(), static_cast<unsigned>(length)) != length)
        throw PublishError("Cannot read \"" + path + "\".");
    return content;
}

} // namespace

std::optional<ReleaseStatement> ReadStatementFile(const std::string& path)
{
    // Tested first because ReadWholeFile throws for a file that does not open.
    if (!TreeFiles::Exists(path))
        return std::nullopt;
    const std::string text = ReadWholeFile(path);
    const auto read = ReleaseText::Parse(text);
    if (!read)
        throw PublishError("\"" + path + "\" is no release statement.");
    return read->statement;
}

PatchManifest ReadNamedManifest(const std::string& base, const ReleaseStatement& statement)
{
    const std::string manifestPath = base + "/" + ObjectName(statement.manifestDigest, kManifestTreeName);
    auto manifest = PatchManifest::Parse(ReadWholeFile(manifestPath));
    if (!manifest)
        throw PublishError("\"" + manifestPath + "\" is no manifest.");
    return std::move(*manifest);
}

std::optional<PreviousRelease> ReadPreviousRelease(const std::string& base)
{
    const auto statement = ReadStatementFile(InfoPath(base, Published::kRelease));
    if (!statement)
        return std::nullopt;
    return PreviousRelease{*statement, ReadNamedManifest(base, *statement)};
}
