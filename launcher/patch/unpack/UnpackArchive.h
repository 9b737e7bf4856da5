// Unpacking a fetched archive: its first entry becomes the listed file. Nothing of a game
// file is lost on the way: the entry is written beside the listed file first and put in
// place only when it was read to its end, passed its CRC check and has the listed size.
#pragma once

#include <cstdint>
#include <string>

#include "framework/system/FileReplace.h"
#include "common/patchinfo/GameFolderNames.h"

struct ManifestRecord;
class UnpackHost;

enum class UnpackResult {
    written,      // the listed file holds the entry, with its times and attributes
    fileError,    // a file could not be read or written; nothing was replaced
    refusedName,  // the stored name is not the listed file; nothing was written
    wrongSize,    // the entry does not have the listed size; nothing was replaced
    notPublished, // the entry is not the file the publisher signed; nothing was replaced
    stopped,      // the host asked to stop part-way; nothing was replaced
};

struct UnpackOutcome {
    UnpackResult result;
    std::string outputPath;  // where the entry went (or would have gone)
    std::string error;       // the file error in plain words, for fileError
};

// Unpacks the first entry of `archivePath` into `listedPath`, the file the update list
// names, whose size it gives as `listedSize`, moving 16384 bytes at a time. The archive
// itself is left where it is.
//
// The entry's stored name, taken in the archive's folder, must be a spelling of the
// listed file as Windows resolves names (case, either slash, "." components, trailing
// dots and blanks); any other name, one that leaves the game folder, or one that names
// the archive itself, writes nothing. An entry that does not declare the listed size is
// not written at all, so that no archive can fill the disk beyond what the list says.
//
// Throws CZipException when the archive's content is damaged (structure, compressed data,
// data past the declared size, CRC): the partial output is removed first, every game file
// stays as it was, and the archive is deleted, since it can never unpack. No working
// file outlives the call, whatever leaves it.
//
// With `published`, the entry must also have the size and SHA-256 of that record of the
// publisher's manifest before it replaces anything.
//
// `seen`: whether the comparison found no file at `listedPath` (a hint for the move into
// place, see ReplaceFileWith).
//
// With `host`, every piece is reported to it and the host asked whether to go on.
UnpackOutcome UnpackFirstEntry(const std::string& archivePath, const std::string& listedPath,
                               std::uint32_t listedSize, const ManifestRecord* published = nullptr,
                               TargetSeen seen = TargetSeen::unknown, UnpackHost* host = nullptr);
