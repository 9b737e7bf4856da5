// Builds one line of JSON. Strings are taken as UTF-8 and escaped; the writer keeps
// track of commas, so callers only say what comes next.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class JsonWriter {
public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    // Names the next value of the enclosing object.
    JsonWriter& Key(std::string_view name);

    JsonWriter& String(std::string_view utf8);
    JsonWriter& Int(std::int64_t value);
    JsonWriter& Bool(bool value);
    JsonWriter& Null();

    // Key followed by a value, for the common case.
    JsonWriter& Field(std::string_view name, std::string_view utf8) { return Key(name).String(utf8); }
    JsonWriter& Field(std::string_view name, const char* utf8) { return Key(name).String(utf8); }
    template <class T>
        requires std::is_integral_v<T>
    JsonWriter& Field(std::string_view name, T value)
    {
        if constexpr (std::is_same_v<T, bool>)
            return Key(name).Bool(value);
        else
            return Key(name).Int(static_cast<std::int64_t>(value));
    }

    const std::string& Text() const { return m_text; }

private:
    void BeforeValue();
    JsonWriter& Open(char bracket);
    JsonWriter& Close(char bracket);

    std::string m_text;
    // One entry per open object or array: true until its first member is written.
    std::vector<bool> m_empty;
    bool m_afterKey = false;
};
