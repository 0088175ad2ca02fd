#include "tools/krl/KrlWriter.h"

#include "engine/core/base/krString.h"

#include <set>

namespace krl
{

std::u16string EncodeText(std::u16string_view plain)
{
    std::u16string text(plain);
    if (text.size() == 1) text += u'\0';
    const size_t n = text.size();
    std::u16string stored(n, u'\0');
    if (n == 0) return stored;
    for (size_t i = n - 1; i >= 1; --i)
    {
        const uint16_t sum = uint16_t(text[i] + text[i - 1]);
        stored[i] = char16_t(i % 2 == 0 ? uint16_t(~sum) : sum);
    }
    uint16_t last = stored[n - 1];
    if (n % 2 == 1) last = uint16_t(~last);
    stored[0] = char16_t(uint16_t(~uint16_t(text[0] + last)));
    return stored;
}

void AppendWord(std::string& bytes, int32_t word)
{
    const uint32_t value = uint32_t(word);
    for (int shift = 0; shift < 32; shift += 8)
        bytes += char((value >> shift) & 0xFF);
}

void AppendUnits(std::string& bytes, std::u16string_view units)
{
    AppendWord(bytes, int32_t(units.size()));
    for (const char16_t unit : units)
    {
        bytes += char(unit & 0xFF);
        bytes += char(unit >> 8);
    }
}

std::string Header(std::string_view magic, int32_t version, int32_t count)
{
    std::string bytes(magic);
    AppendWord(bytes, 0);
    AppendWord(bytes, 0);
    AppendWord(bytes, version);
    AppendWord(bytes, count);
    return bytes;
}

bool WriteLanguageFile(const std::vector<Entry>& entries, std::string& bytes, std::u16string* collision)
{
    std::set<uint32_t> hashes;
    for (const Entry& entry : entries)
        if (!hashes.insert(krString(std::u16string_view(entry.key)).Trim().Hash()).second)
        {
            if (collision) *collision = entry.key;
            return false;
        }
    bytes = Header("KR2", 1, int32_t(entries.size()));
    for (const Entry& entry : entries)
    {
        AppendUnits(bytes, EncodeText(entry.key));
        AppendUnits(bytes, EncodeText(entry.text));
    }
    return true;
}

std::vector<Entry> DemoEntries()
{
    return {
        {u"Empty", u""},
        {u"newline", u"\u2026"},
        {u"Start", u"Start game"},
        {u"OK", u"OK"},
        {u"Standings", u"Standings"},
        {u"Loading", u"Loading\u2026"},
        {u"RaceOver", u"Race over"},
        // The loading screen's hints, picked at random by number.
        {u"10", u"Hint: brake before the turn, not in it."},
        {u"11", u"Hint: keep to the inside line on the loop."},
        {u"12", u"Hint: the walls cost health; keep off them."},
        {u"13", u"Hint: the gates count only in their order."},
        {u"14", u"Hint: the standings show when the race is over."},
    };
}

} // namespace krl
