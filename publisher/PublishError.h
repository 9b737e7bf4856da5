// What stops a publishing run: a refused input or a failed file operation, in words that
// name the file concerned. The published tree is left as it was whenever one is thrown.
#pragma once

#include <stdexcept>
#include <string>

class PublishError : public std::runtime_error {
public:
    explicit PublishError(const std::string& message) : std::runtime_error(message) {}
};
