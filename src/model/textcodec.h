#pragma once

// Conversions between the model's UTF-16 text and the 8-bit forms it meets: code page 1250 in
// old archives, on the wire and on the server's output, and UTF-8 for files and terminals.

#include <string>
#include <string_view>

std::u16string FromCodePage1250(std::string_view bytes);
// Characters that code page 1250 cannot hold become '?'.
std::string ToCodePage1250(std::u16string_view text);

// Broken surrogates and malformed UTF-8 become U+FFFD.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);
