/*
 * Converts between UTF-8 and UTF-16 and never fails. Decoding walks UTF-8 one lead byte at a time.
 * It checks each continuation byte against the range that ClassifyLead gives and emits U+FFFD for
 * each broken sequence. Encoding reads code points with NextCodePoint, which pairs surrogates and
 * replaces lone ones, and writes them with Encode. Utf16ToUtf8 sizes its string first with
 * Utf8Length, which uses the same EncodedSize as Encode, so the two passes agree byte for byte.
 * Utf16ToUtf8Buffer instead stops at the first character that would not fit before the NUL.
 */
#include "platform/os/TextCodec.h"

#include <cstdint>

namespace os
{
namespace
{

// The code point starting at text[i]; advances i. Lone surrogates read as U+FFFD.
char32_t NextCodePoint(std::u16string_view text, size_t& i)
{
    char32_t unit = text[i++];
    // A value outside D800..DFFF is a whole code point. A high surrogate followed by a low one
    // combines: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A low surrogate first,
    // or a high one at the end or before a non-low unit, gives U+FFFD, and the unit after it is
    // then read on its own.
    if (unit < 0xD800 || unit > 0xDFFF) return unit;
    if (unit <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
        return 0x10000 + ((unit - 0xD800) << 10) + (text[i++] - 0xDC00);
    return kReplacementChar;
}

size_t EncodedSize(char32_t cp)
{
    // Byte count of the UTF-8 form; NextCodePoint gives nothing above 0x10FFFF, so 4 covers the
    // rest.
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

char* Encode(char32_t cp, char* out)
{
    // Writes EncodedSize(cp) bytes and returns the position after them, so the caller must have
    // room for them. For U+00E9 it writes two bytes: 0xC0|0x03 = C3 and 0x80|0x29 = A9.
    switch (EncodedSize(cp))
    {
    case 1:
        *out++ = char(cp);
        break;
    case 2:
        *out++ = char(0xC0 | (cp >> 6));
        *out++ = char(0x80 | (cp & 0x3F));
        break;
    case 3:
        *out++ = char(0xE0 | (cp >> 12));
        *out++ = char(0x80 | ((cp >> 6) & 0x3F));
        *out++ = char(0x80 | (cp & 0x3F));
        break;
    default:
        *out++ = char(0xF0 | (cp >> 18));
        *out++ = char(0x80 | ((cp >> 12) & 0x3F));
        *out++ = char(0x80 | ((cp >> 6) & 0x3F));
        *out++ = char(0x80 | (cp & 0x3F));
        break;
    }
    return out;
}

void AppendUtf16(std::u16string& out, char32_t cp)
{
    if (cp < 0x10000)
    {
        out.push_back(char16_t(cp));
        return;
    }
    // Above the BMP the code point splits into a surrogate pair: U+1F600 minus 0x10000 is 0xF600,
    // giving D800+0x3D = D83D and DC00+0x200 = DE00.
    cp -= 0x10000;
    out.push_back(char16_t(0xD800 + (cp >> 10)));
    out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
}

// What a valid lead byte allows next; only the first continuation byte has a narrowed range, and
// later ones are always 80..BF.
struct LeadByte
{
    int trailing;        // continuation bytes that follow
    uint8_t low, high;   // allowed range of the first continuation byte
    uint8_t payloadMask; // bits of the lead byte that belong to the code point
};

// Ranges of well-formed UTF-8: they exclude overlong forms, surrogates and
// code points above U+10FFFF, so each is caught at the first byte that breaks it.
bool ClassifyLead(uint8_t b, LeadByte& lead)
{
    // C0, C1, F5..FF and bare continuation bytes never start a sequence. E0 needs at least A0
    // next, which rules out overlong three-byte forms. ED allows at most 9F, which rules out
    // surrogates. F0 needs at least 90, which rules out overlong four-byte forms. F4 allows at
    // most 8F, which stops at U+10FFFF.
    if (b >= 0xC2 && b <= 0xDF)
        lead = {1, 0x80, 0xBF, 0x1F};
    else if (b == 0xE0)
        lead = {2, 0xA0, 0xBF, 0x0F};
    else if (b == 0xED)
        lead = {2, 0x80, 0x9F, 0x0F};
    else if (b >= 0xE1 && b <= 0xEF)
        lead = {2, 0x80, 0xBF, 0x0F};
    else if (b == 0xF0)
        lead = {3, 0x90, 0xBF, 0x07};
    else if (b >= 0xF1 && b <= 0xF3)
        lead = {3, 0x80, 0xBF, 0x07};
    else if (b == 0xF4)
        lead = {3, 0x80, 0x8F, 0x07};
    else
        return false;
    return true;
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    // One UTF-16 unit per UTF-8 byte is an upper bound, since a sequence of n bytes gives at most
    // n units.
    out.reserve(utf8.size());
    AppendUtf8AsUtf16(out, utf8);
    return out;
}

void AppendUtf8AsUtf16(std::u16string& out, std::string_view utf8)
{
    size_t i = 0;
    while (i < utf8.size())
    {
        // ASCII, the usual case, a run at a time.
        size_t ascii = i;
        while (ascii < utf8.size() && uint8_t(utf8[ascii]) < 0x80)
            ++ascii;
        if (ascii > i)
        {
            // Grows the output once for the whole ASCII run, then widens each byte in place.
            const size_t at = out.size();
            out.resize(at + (ascii - i));
            for (size_t k = i; k < ascii; ++k)
                out[at + (k - i)] = char16_t(uint8_t(utf8[k]));
            i = ascii;
            continue;
        }
        const uint8_t b = uint8_t(utf8[i]);
        LeadByte lead;
        if (!ClassifyLead(b, lead))
        {
            // A byte that cannot start a sequence is replaced on its own, and decoding resumes at
            // the next byte.
            out.push_back(kReplacementChar);
            ++i;
            continue;
        }
        // A broken sequence is replaced as one unit up to the byte that breaks it.
        char32_t cp = b & lead.payloadMask;
        size_t j = i + 1;
        bool complete = true;
        for (int k = 0; k < lead.trailing; ++k, ++j)
        {
            // Only the first continuation byte uses the lead's narrowed range. For E0 9F 80, 9F is
            // below A0, so one U+FFFD is appended and j stays on 9F. 9F and 80 are then each
            // replaced as stray bytes, giving three U+FFFD in all.
            const uint8_t low = k == 0 ? lead.low : 0x80;
            const uint8_t high = k == 0 ? lead.high : 0xBF;
            if (j >= utf8.size() || uint8_t(utf8[j]) < low || uint8_t(utf8[j]) > high)
            {
                complete = false;
                break;
            }
            cp = (cp << 6) | (uint8_t(utf8[j]) & 0x3F);
        }
        AppendUtf16(out, complete ? cp : kReplacementChar);
        // j stops at the byte that broke the sequence, not past it, so that byte is decoded again
        // as a new start. A sequence cut off by the end of input uses up the rest.
        i = j;
    }
}

// Same checks as the decoder, but it returns at the first failure instead of replacing.
bool IsValidUtf8(std::string_view utf8)
{
    for (size_t i = 0; i < utf8.size();)
    {
        const uint8_t b = uint8_t(utf8[i++]);
        if (b < 0x80) continue;
        LeadByte lead;
        if (!ClassifyLead(b, lead)) return false;
        for (int k = 0; k < lead.trailing; ++k, ++i)
        {
            const uint8_t low = k == 0 ? lead.low : 0x80;
            const uint8_t high = k == 0 ? lead.high : 0xBF;
            if (i >= utf8.size() || uint8_t(utf8[i]) < low || uint8_t(utf8[i]) > high) return false;
        }
    }
    return true;
}

size_t Utf8Length(std::u16string_view text)
{
    size_t bytes = 0;
    for (size_t i = 0; i < text.size();)
        bytes += EncodedSize(NextCodePoint(text, i));
    return bytes;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out(Utf8Length(text), '\0');
    char* p = out.data();
    for (size_t i = 0; i < text.size();)
        p = Encode(NextCodePoint(text, i), p);
    return out;
}

size_t Utf16ToUtf8Buffer(std::u16string_view text, char* buffer, size_t capacity)
{
    if (capacity == 0) return 0;
    size_t written = 0;
    for (size_t i = 0; i < text.size();)
    {
        const char32_t cp = NextCodePoint(text, i);
        // A character that does not fit ends the conversion, so no shorter character after it is
        // written past a gap. The capacity - 1 keeps room for the NUL: with capacity 4, "aé"
        // writes a (1 byte) and é (2 bytes), 3 in all.
        if (written + EncodedSize(cp) > capacity - 1) break;
        // Encode returns the end pointer, and its offset from buffer is the new count.
        written = size_t(Encode(cp, buffer + written) - buffer);
    }
    buffer[written] = '\0';
    return written;
}

} // namespace os
