// Shared by the ZIP reader's tests: where the fixtures are, their tables, and small tools.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/zip/CUnzipFile.h"
#include "tests/support/ScopedTimeZone.h"

// A path below the folder that make_zip_fixtures.py filled, e.g. "crafted/plain.zip".
std::string FixturePath(const std::string& relative);
// A path below the shared reference corpus; empty when the corpus is not on this machine.
std::string CorpusPath(const std::string& relative);

// The rows of a tab-separated table with a header line, each as column name -> text.
using TableRow = std::map<std::string, std::string>;
std::vector<TableRow> ReadTable(const std::string& path);
std::uint32_t ToUInt32(const std::string& text);

std::string ReadFileBytes(const std::string& path);
std::uint32_t Crc32(const std::string& bytes);

// Reads the open entry the way the launcher's apply pass does: 16384 bytes at a time
// until a read comes up short. `sizes` receives every read's result when given.
std::string ReadToEnd(CUnzipFile& reader, std::vector<int>* sizes = nullptr);

// The name of a CZipException cause as the reader's callers name it ("badArchive"); "-" for 0.
std::string CauseName(int cause);

// Makes `index` the current entry (0-based), walking from the first.
void GoToEntry(CUnzipFile& reader, std::uint32_t index);

// Seconds since 1970 of a UTC calendar time, worked out without the C runtime.
std::int64_t UtcSeconds(int year, int month, int day, int hour, int minute, int second);
