#include "tests/unit/common/zip/ZipTestSupport.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include <zlib.h>

std::string FixturePath(const std::string& relative)
{
    return std::string(KVL_ZIP_FIXTURES) + "/" + relative;
}

std::string CorpusPath(const std::string& relative)
{
    const std::string base = KVL_ZIP_CORPUS;
    if (base.empty() || !std::ifstream(base + "/FACTS.json"))
        return {};
    return base + "/" + relative;
}

std::vector<TableRow> ReadTable(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    auto split = [](const std::string& line) {
        std::vector<std::string> cells;
        std::istringstream stream(line);
        std::string cell;
        while (std::getline(stream, cell, '\t'))
            cells.push_back(cell);
        return cells;
    };
    std::string line;
    std::getline(in, line);
    const std::vector<std::string> header = split(line);
    std::vector<TableRow> rows;
    while (std::getline(in, line)) {
        const std::vector<std::string> cells = split(line);
        TableRow row;
        for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i)
            row[header[i]] = cells[i];
        rows.push_back(std::move(row));
    }
    return rows;
}

std::uint32_t ToUInt32(const std::string& text)
{
    return static_cast<std::uint32_t>(std::stoull(text));
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::uint32_t Crc32(const std::string& bytes)
{
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

std::string ReadToEnd(CUnzipFile& reader, std::vector<int>* sizes)
{
    constexpr int kBuffer = 16384;
    std::vector<char> buffer(kBuffer);
    std::string content;
    int n = 0;
    do {
        n = reader.ReadEntry(buffer.data(), kBuffer);
        if (sizes != nullptr)
            sizes->push_back(n);
        if (n > 0)
            content.append(buffer.data(), static_cast<std::size_t>(n));
    } while (n == kBuffer);
    return content;
}

std::string CauseName(int cause)
{
    static const char* const names[] = {
        "-", "unknownError", "streamEnded", "dictionaryNeeded", "systemError", "streamStateError",
        "corruptData", "outOfMemory", "noProgress", "zlibVersionMismatch", "badParameter",
        "badArchive", "crcMismatch",
    };
    if (cause < 0 || cause >= static_cast<int>(std::size(names)))
        return "cause " + std::to_string(cause);
    return names[cause];
}

void GoToEntry(CUnzipFile& reader, std::uint32_t index)
{
    reader.FirstEntry();
    for (std::uint32_t i = 0; i < index; ++i)
        if (!reader.NextEntry())
            throw std::runtime_error("the archive has fewer entries");
}


std::int64_t UtcSeconds(int year, int month, int day, int hour, int minute, int second)
{
    // Days from 1970-01-01 to the date, in the proleptic Gregorian calendar.
    const int y = month <= 2 ? year - 1 : year;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const std::int64_t days = std::int64_t(era) * 146097 + dayOfEra - 719468;
    return days * 86400 + hour * 3600 + minute * 60 + second;
}
