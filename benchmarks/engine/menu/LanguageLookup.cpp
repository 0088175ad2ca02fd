// 10,000 lookups in a language table of 2,000 keys against a hash map from the
// UTF-16 key to its text doing the same lookups.
#include "benchmarks/support/PairedReporter.h"
#include "engine/language/krLanguageTable.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/krl/KrlWriter.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace
{

constexpr int kLanguageKeys = 2000;
constexpr int kLanguageLookups = 10000;

// Widens each ASCII digit to char16_t, e.g. 42 becomes u"MenuText_42".
std::u16string LanguageBenchKey(int i)
{
    std::u16string key = u"MenuText_";
    for (const char c : std::to_string(i))
        key += char16_t(c);
    return key;
}

// The keys looked up in turn: every key of the table, over and over.
std::vector<krString> LanguageBenchLookups()
{
    std::vector<krString> keys;
    for (int i = 0; i < kLanguageLookups; ++i)
        keys.emplace_back(std::u16string_view(LanguageBenchKey(i * 7 % kLanguageKeys)));
    return keys;
}

std::vector<krl::Entry> LanguageBenchEntries()
{
    std::vector<krl::Entry> entries;
    for (int i = 0; i < kLanguageKeys; ++i)
        entries.push_back({LanguageBenchKey(i), u"The text of " + LanguageBenchKey(i)});
    return entries;
}

void TableLookups(benchmark::State& state)
{
    MemoryFileSystem files;
    std::string bytes;
    krl::WriteLanguageFile(LanguageBenchEntries(), bytes);
    // The table is written into the in-memory file system under the same path that Load reads.
    files.Put(u"Misc\\Bench.KRL", bytes);
    krLanguageTable table;
    table.Load(krString(u"Misc\\Bench.KRL"));
    const std::vector<krString> keys = LanguageBenchLookups();
    // The last lookup key is 9999 × 7 % 2000 = 1993. Its text must come back as "The text of
    // MenuText_1993", or the table is taken as unloaded.
    if (!table.GetText(keys.back()).EqualsW((u"The text of " + std::u16string(keys.back().View())).c_str()))
        return state.SkipWithError("the language file did not load");
    for (auto _ : state)
        for (const krString& key : keys)
        {
            krString text = table.GetText(key);
            benchmark::DoNotOptimize(text);
        }
}

void MapLookups(benchmark::State& state)
{
    // The map is built outside the timed loop, as the table is.
    std::unordered_map<std::u16string, krString> map;
    for (const krl::Entry& entry : LanguageBenchEntries())
        map.emplace(entry.key, krString(std::u16string_view(entry.text)));
    std::vector<std::u16string> keys;
    for (const krString& key : LanguageBenchLookups())
        keys.emplace_back(key.View());
    for (auto _ : state)
        for (const std::u16string& key : keys)
        {
            // Every lookup key comes from the same 2000 keys, so find never returns end here.
            krString text = map.find(key)->second;
            benchmark::DoNotOptimize(text);
        }
}

BENCHMARK(TableLookups)->Name("10000 lookups in 2000 keys/ours");
BENCHMARK(MapLookups)->Name("10000 lookups in 2000 keys/baseline");

} // namespace

RUVEX_BENCHMARK_MAIN();
