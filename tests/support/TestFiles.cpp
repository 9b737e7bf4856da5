/*
 * Files pass through binary streams, so line ends such as CR LF stay as they are, and no state is
 * kept between calls.
 */
#include "tests/support/TestFiles.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include <sys/stat.h>

std::optional<std::string> ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWhole(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

bool Exists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

std::string Env(const char* name)
{
    // getenv gives null for an unset name, and a std::string must not be built from null.
    const char* value = std::getenv(name);
    return value ? value : "";
}
