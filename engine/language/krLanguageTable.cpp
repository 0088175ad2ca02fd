/*
 * Loads a language file into a hash-keyed table and answers text lookups from it. Read checks the
 * three-byte tag, skips two counts, requires 1 in the third, then reads each entry as a key and a
 * text, both length-prefixed runs of 16-bit units decoded by DecodeLanguageText. A missed lookup
 * stores the key as its own text, so the miss prints only once until the next Read.
 */
#include "engine/language/krLanguageTable.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/io/krReadStream.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace
{

// Every entry holds two counts of four bytes at least.
constexpr int32_t kSmallestEntry = 8;

int64_t LanguageBytesLeft(const krReadStream& stream)
{
    return int64_t(std::max(stream.GetSize(), 0)) - stream.Tell();
}

// A count then that many units; nothing when the count is negative or more
// than the file still holds.
std::optional<krString> ReadLanguageString(krReadStream& stream)
{
    if (LanguageBytesLeft(stream) < 4) return std::nullopt;
    const int32_t count = stream.ReadInt32();
    // Each unit takes two bytes, and the product is formed in 64 bits so a count near the int32
    // maximum cannot overflow the test.
    if (count < 0 || int64_t(count) * 2 > LanguageBytesLeft(stream)) return std::nullopt;
    std::u16string units(size_t(count), u'\0');
    for (char16_t& unit : units)
        unit = char16_t(stream.ReadInt16());
    return krString(std::u16string_view(units));
}

} // namespace

void krLanguageTable::Load(const krString& path)
{
    filePath_ = path;
    Read();
}

void krLanguageTable::Read()
{
    texts_.clear();
    const std::unique_ptr<krReadStream> stream = OpenFileRead(filePath_);
    for (const char expected : {'K', 'R', '2'})
        if (stream->ReadInt8() != expected)
        {
            krConsoleHub::Printf("%ls is NOT a KRL File", filePath_);
            return;
        }
    stream->ReadInt32();
    stream->ReadInt32();
    // Any value but 1 in the third count leaves the table empty, and prints no line.
    if (stream->ReadInt32() != 1) return;
    const int32_t count = stream->ReadInt32();
    // A file with 400 bytes left that claims 100 entries fails this test before any entry is read;
    // a negative count passes it, and the loop then reads nothing.
    if (int64_t(count) > LanguageBytesLeft(*stream) / kSmallestEntry)
    {
        krConsoleHub::Printf("%ls claims %d entries, more than the file holds", filePath_, count);
        return;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        const std::optional<krString> key = ReadLanguageString(*stream);
        // A failed key skips reading the text, so either failure ends in the same single line.
        const std::optional<krString> text = key ? ReadLanguageString(*stream) : std::nullopt;
        if (!text)
        {
            krConsoleHub::Printf("%ls ends inside entry %d of %d", filePath_, i + 1, count);
            return;
        }
        // The first entry of a hash stays.
        texts_.try_emplace(DecodeLanguageText(*key).Trim().Hash(), DecodeLanguageText(*text).TrimRight());
    }
}

krString krLanguageTable::GetText(const krString& key)
{
    const uint32_t hash = key.Hash();
    const auto found = texts_.find(hash);
    if (found != texts_.end()) return found->second;
    krConsoleHub::PrintfLevel2("krEngine: Requested key %ls is not in language", key);
    // Stored so that later misses of this key find it and print nothing more.
    texts_.emplace(hash, key);
    return key;
}

krString krLanguageTable::GetTextByNumber(int32_t number)
{
    return GetText(krString::Format(u"%d", number));
}

krString DecodeLanguageText(const krString& stored)
{
    const std::u16string_view units = stored.View();
    if (units.empty()) return stored;
    const size_t n = units.size();
    uint16_t previous = units[n - 1];
    // With an odd length the last unit sits at an even index, so it was stored complemented; a
    // single unit u gives ~u - ~u = 0, the NUL.
    if (n % 2 == 1) previous = uint16_t(~previous);
    std::u16string plain(n, u'\0');
    for (size_t i = 0; i < n; ++i)
    {
        const uint16_t value = i % 2 == 0 ? uint16_t(~units[i]) : uint16_t(units[i]);
        previous = uint16_t(value - previous);
        plain[i] = char16_t(previous);
    }
    return krString(std::u16string_view(plain));
}
