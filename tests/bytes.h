#pragma once

// Small builders for byte-exact archive fixtures.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace testbytes {

using Bytes = std::vector<std::uint8_t>;

inline void Append(Bytes& out, std::initializer_list<int> bytes)
{
    for (int b : bytes)
        out.push_back(static_cast<std::uint8_t>(b));
}

inline void Int(Bytes& out, std::int32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
}

inline void Word(Bytes& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// A class record: FF FF, schema 1, the name's length and the name.
inline void ClassRecord(Bytes& out, std::string_view name)
{
    Append(out, {0xFF, 0xFF, 0x01, 0x00});
    Word(out, static_cast<std::uint16_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
}

// A short wide string: the FF FE FF marker, a one-byte length and UTF-16LE characters.
inline void WideString(Bytes& out, std::u16string_view text)
{
    Append(out, {0xFF, 0xFE, 0xFF, static_cast<int>(text.size())});
    for (char16_t c : text)
        Word(out, c);
}

} // namespace testbytes
