/*
 * Builds language files. Each entry's key and text are scrambled by EncodeText and written as a
 * unit count followed by little-endian UTF-16, after a header with magic, version and entry count.
 * WriteLanguageFile refuses a list with two keys of the same hash. The demo's keys come with an
 * English and a French text, each set fed to WriteLanguageFile as an Entry list.
 */
#include "tools/krl/KrlWriter.h"

#include "engine/core/base/krString.h"

#include <set>

namespace krl
{

std::u16string EncodeText(std::u16string_view plain)
{
    std::u16string text(plain);
    // A one-unit text gets a null unit after it, so n is never 1. An empty text stays empty and is
    // stored with a count of 0.
    if (text.size() == 1) text += u'\0';
    const size_t n = text.size();
    std::u16string stored(n, u'\0');
    if (n == 0) return stored;
    // Each stored unit from index 1 up is the 16-bit sum of its plain unit and the one before it,
    // inverted at even indexes.
    for (size_t i = n - 1; i >= 1; --i)
    {
        const uint16_t sum = uint16_t(text[i] + text[i - 1]);
        stored[i] = char16_t(i % 2 == 0 ? uint16_t(~sum) : sum);
    }
    // stored[0] folds in the last stored unit, inverted once more when n is odd. For plain {1, 2}:
    // stored[1] = 3 and stored[0] = ~(1 + 3) = 0xFFFB.
    uint16_t last = stored[n - 1];
    if (n % 2 == 1) last = uint16_t(~last);
    stored[0] = char16_t(uint16_t(~uint16_t(text[0] + last)));
    return stored;
}

// Low byte first.
void AppendWord(std::string& bytes, int32_t word)
{
    const uint32_t value = uint32_t(word);
    for (int shift = 0; shift < 32; shift += 8)
        bytes += char((value >> shift) & 0xFF);
}

void AppendUnits(std::string& bytes, std::u16string_view units)
{
    // The count is in UTF-16 units, not bytes, and each unit follows with its low byte first.
    AppendWord(bytes, int32_t(units.size()));
    for (const char16_t unit : units)
    {
        bytes += char(unit & 0xFF);
        bytes += char(unit >> 8);
    }
}

std::string Header(std::string_view magic, int32_t version, int32_t count)
{
    // Only the magic's own bytes go in, with no terminator. Then come two zero words, the version
    // and the count.
    std::string bytes(magic);
    AppendWord(bytes, 0);
    AppendWord(bytes, 0);
    AppendWord(bytes, version);
    AppendWord(bytes, count);
    return bytes;
}

bool WriteLanguageFile(const std::vector<Entry>& entries, std::string& bytes, std::u16string* collision)
{
    // All keys are checked before anything is written. On a clash bytes is left untouched and
    // collision gets the later key. Keys are compared by the hash of their Trim() result, so
    // different keys with equal hashes are refused too.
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

namespace
{

// The demo's keys with their English and French texts.
struct DemoText
{
    const char16_t* key;
    const char16_t* english;
    const char16_t* french;
};

// The "Empty" key has empty texts, which EncodeText stores with a count of 0.
constexpr DemoText kDemoTexts[] = {
    {u"Empty", u"", u""},
    {u"newline", u"\u2026", u"\u2026"},
    {u"Start", u"Start game", u"Commencer"},
    {u"OK", u"OK", u"OK"},
    {u"Standings", u"Standings", u"Classement"},
    {u"Loading", u"Loading\u2026", u"Chargement\u2026"},
    {u"RaceOver", u"Race over", u"Course termin\u00e9e"},
    {u"Keyboard", u"Keyboard", u"Clavier"},
    {u"80100", u"Digital", u"Num\u00e9rique"},
    {u"80101", u"Analog", u"Analogique"},
    // The race HUD: the gear names from reverse to sixth, the needle and the
    // number formats of the steering value and of a bonus record.
    {u"80010", u"R", u"R"},
    {u"80011", u"N", u"N"},
    {u"80012", u"1", u"1"},
    {u"80013", u"2", u"2"},
    {u"80014", u"3", u"3"},
    {u"80015", u"4", u"4"},
    {u"80016", u"5", u"5"},
    {u"80017", u"6", u"6"},
    {u"HudNeedle", u"=====>", u"=====>"},
    {u"HudSteer", u"Steer %+.2f", u"Direction %+.2f"},
    {u"HudBonus", u"Jump %d m", u"Saut %d m"},
    // The main menu's image buttons and the options screen: its title, rows,
    // list entries and buttons, and the demo's choice list.
    {u"MainOptions", u"Options", u"Options"},
    {u"MainContinue", u"Continue", u"Continuer"},
    {u"Options", u"Options", u"Options"},
    {u"Video", u"Video", u"Vid\u00e9o"},
    {u"Sound", u"Sound", u"Son"},
    {u"Language", u"Language", u"Langue"},
    {u"Controls", u"Controls", u"Commandes"},
    {u"Save", u"Save", u"Enregistrer"},
    {u"Back", u"Back", u"Retour"},
    {u"Unsaved", u"Changes not saved", u"Modifications non enregistr\u00e9es"},
    {u"Preset", u"Preset", u"R\u00e9glage"},
    {u"Shadows", u"Shadows", u"Ombres"},
    {u"Choice", u"Weather", u"M\u00e9t\u00e9o"},
    {u"Low", u"Low", u"Bas"},
    {u"Medium", u"Medium", u"Moyen"},
    {u"High", u"High", u"\u00c9lev\u00e9"},
    {u"Custom", u"Custom", u"Personnalis\u00e9"},
    {u"Off", u"Off", u"Aucune"},
    {u"Large shadows", u"Large shadows", u"Grandes ombres"},
    {u"DemoChoice1", u"Sunny", u"Soleil"},
    {u"DemoChoice2", u"Rain", u"Pluie"},
    {u"DemoChoice3", u"Night", u"Nuit"},
    // The loading screen's hints, picked at random by number.
    {u"10", u"Hint: brake before the turn, not in it.", u"Astuce : freinez avant le virage, pas dedans."},
    {u"11", u"Hint: keep to the inside line on the loop.", u"Astuce : gardez la corde dans la boucle."},
    {u"12", u"Hint: the walls cost health; keep off them.",
     u"Astuce : les murs co\u00fbtent de la sant\u00e9 ; \u00e9vitez-les."},
    {u"13", u"Hint: the gates count only in their order.",
     u"Astuce : les portes ne comptent que dans l'ordre."},
    {u"14", u"Hint: the standings show when the race is over.",
     u"Astuce : le classement s'affiche \u00e0 la fin de la course."},
};

// The member pointer picks the language column, so both lists share one table and have the same
// keys in the same order.
std::vector<Entry> DemoTextsIn(const char16_t* DemoText::*language)
{
    std::vector<Entry> entries;
    for (const DemoText& text : kDemoTexts)
        entries.push_back({text.key, text.*language});
    return entries;
}

} // namespace

std::vector<Entry> DemoEntries()
{
    return DemoTextsIn(&DemoText::english);
}

std::vector<Entry> DemoFrenchEntries()
{
    return DemoTextsIn(&DemoText::french);
}

} // namespace krl
