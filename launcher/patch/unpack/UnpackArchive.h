// Unpacking a fetched archive: its first entry becomes a file in the archive's folder,
// under the name the archive stores. Nothing of a game file is lost on the way: the
// entry is written beside its output first and put in place only when it was read to
// its end and passed its CRC check.
#pragma once

#include <string>

struct ManifestRecord;

enum class UnpackResult {
    written,      // the output file holds the entry, with its times and attributes
    fileError,    // a file could not be read or written; nothing was replaced
    refusedName,  // the stored name would leave the archive's folder; nothing was written
    notPublished, // the entry is not the file the publisher signed; nothing was replaced
};

struct UnpackOutcome {
    UnpackResult result;
    std::string outputPath;  // where the entry went (or would have gone)
    std::string error;       // the file error in plain words, for fileError
};

// Unpacks the first entry of `archivePath` into the archive's folder (drive and folder of
// the path, with its separator) under the entry's stored name, moving 16384 bytes at a
// time. The archive itself is left where it is. With `published`, the entry must also
// have the size and SHA-256 of that record of the publisher's manifest before it
// replaces anything.
//
// Throws CZipException when the archive's content is damaged (structure, compressed data,
// CRC): the partial output is removed first, every game file stays as it was, and the
// archive is deleted, since it can never unpack.
UnpackOutcome UnpackFirstEntry(const std::string& archivePath, const ManifestRecord* published = nullptr);
