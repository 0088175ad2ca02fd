#pragma once
// The texts of the current language, read from a language file (".KRL"): pairs
// of key and text, found by the key's case-insensitive hash. The engine keeps
// one table; main thread only.
#include "engine/core/base/krString.h"

#include <cstdint>
#include <unordered_map>

class krLanguageTable
{
public:
    // Remembers the path and reads the language file from it.
    void Load(const krString& path);
    // Empties the table, then reads the file at the remembered path. A file
    // that is not a language file leaves the table empty; one that ends early
    // or whose counts exceed it keeps the entries read before, with one line.
    void Read();

    // The text of the key. A missing key prints one level-2 line and is kept
    // with itself as its text until the next read. The text is a copy, so a
    // read during the caller's use of it frees nothing the caller holds.
    krString GetText(const krString& key);
    // The text of the number's decimal text ("12", "-3").
    krString GetTextByNumber(int32_t number);

    const krString& GetPath() const { return filePath_; }
    // The name the engine loaded the table by; the language option compares
    // with it. Load leaves it alone.
    const krString& GetLanguageName() const { return languageName_; }
    void SetLanguageName(const krString& name) { languageName_ = name; }
    size_t GetCount() const { return texts_.size(); }

private:
    krString filePath_;
    // Keys are not kept: two keys with one hash are one entry.
    std::unordered_map<uint32_t, krString> texts_;
    krString languageName_;
};

// The plain text of units stored in a language file: a running difference of
// the stored units, the even ones complemented, the first taken against the
// last. One stored unit always gives a NUL.
krString DecodeLanguageText(const krString& stored);
