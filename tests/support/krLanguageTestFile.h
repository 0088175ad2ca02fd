#pragma once
// A small language file written by the project's writer, kept in memory and
// read into the engine's language table; the table is emptied again at the end.
// It serves only reads of its own name, so writes of the test go elsewhere.
#include "engine/core/io/krFileSystem.h"
#include "engine/core/io/krMemoryStream.h"
#include "engine/runtime/krEngine.h"
#include "tools/krl/KrlWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class LanguageTestFile : public krFileSystem
{
public:
    LanguageTestFile() : LanguageTestFile(std::vector<krl::Entry>()) {}
    explicit LanguageTestFile(const std::vector<krl::Entry>& entries)
    {
        MountFirst(this);
        Write(entries);
    }
    ~LanguageTestFile() override { krEngine::Global().GetLanguageTable() = krLanguageTable(); }

    // Replaces the file and reads it.
    void Write(const std::vector<krl::Entry>& entries)
    {
        Put(entries);
        krEngine::Global().GetLanguageTable().Load(krString(kPath));
    }
    // Replaces the file only.
    void Put(const std::vector<krl::Entry>& entries) { EXPECT_TRUE(krl::WriteLanguageFile(entries, bytes_)); }

    bool Exists(const krString& name) override { return name.EqualsW(kPath); }
    bool CanRead(const krString& name) override { return name.EqualsW(kPath); }
    std::unique_ptr<krReadStream> OpenRead(const krString& name) override
    {
        if (!name.EqualsW(kPath)) return nullptr;
        return std::make_unique<krMemoryReadStream>(std::vector<uint8_t>(bytes_.begin(), bytes_.end()), name);
    }
    std::unique_ptr<krWriteStream> OpenWrite(const krString&, int32_t) override { return nullptr; }

private:
    static constexpr const char16_t* kPath = u"Misc\\Test.KRL";
    std::string bytes_;
};
