#pragma once
// Writes language files (".KRL") as the engine's language table reads them: the
// bytes "KR2", two zero words, version 1, the entry count, then per entry the
// key and the text, each a count and its units in stored form.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace krl
{

struct Entry
{
    std::u16string key;
    std::u16string text;
};

// The stored units of a plain text. One unit cannot be stored (it always reads
// back as a NUL), so a one-unit text is stored with a NUL after it, which the
// reader trims away.
std::u16string EncodeText(std::u16string_view plain);

// The file of the entries. Keys are found by hash alone, so two keys whose
// hashes meet would read as one: then nothing is written, false is returned and
// collision names the later key.
bool WriteLanguageFile(const std::vector<Entry>& entries, std::string& bytes,
                       std::u16string* collision = nullptr);

// The pieces of a file, for files that break the rules on purpose.
std::string Header(std::string_view magic, int32_t version, int32_t count);
void AppendWord(std::string& bytes, int32_t word);
// The count, then the units as given (not encoded).
void AppendUnits(std::string& bytes, std::u16string_view units);

// The demo's "Misc\English.KRL"; the numbered keys are the input-type button's
// texts.
std::vector<Entry> DemoEntries();
// The demo's "Misc\French.KRL": the same keys.
std::vector<Entry> DemoFrenchEntries();

} // namespace krl
