#pragma once
// UTF-8 <-> UTF-16 conversion for text that crosses the operating system's and
// the script host's 8-bit boundaries. Malformed input never fails: each broken
// sequence (or lone surrogate) becomes U+FFFD.
#include <cstddef>
#include <string>
#include <string_view>

namespace os
{

constexpr char16_t kReplacementChar = 0xFFFD;

std::u16string Utf8ToUtf16(std::string_view utf8);
// The same, appended to out.
void AppendUtf8AsUtf16(std::u16string& out, std::string_view utf8);

std::string Utf16ToUtf8(std::u16string_view text);

// Well-formed: no broken or overlong sequence, no surrogate, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view utf8);

// Bytes that Utf16ToUtf8 produces for the text.
size_t Utf8Length(std::u16string_view text);

// Converts whole characters only, as many as fit into capacity - 1 bytes, and
// ends the buffer with NUL; returns the bytes written before the NUL. Capacity 0
// writes nothing.
size_t Utf16ToUtf8Buffer(std::u16string_view text, char* buffer, size_t capacity);

} // namespace os
