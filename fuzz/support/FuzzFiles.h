#pragma once
// For readers that open files by name: named texts of the fuzz input, mounted
// first so that every read of those names reads them.
#include "engine/core/io/krFilePattern.h"
#include "engine/core/io/krFileSystem.h"
#include "engine/core/io/krMemoryStream.h"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace fuzz
{

class FuzzFiles : public krFileSystem
{
public:
    FuzzFiles() { MountFirst(this); }

    // The text must outlive the files.
    void Put(const char16_t* name, std::string_view text) { files_.emplace_back(name, text); }

    bool Exists(const krString& name) override { return Text(name) != nullptr; }
    bool CanRead(const krString& name) override { return Text(name) != nullptr; }
    std::unique_ptr<krReadStream> OpenRead(const krString& name) override
    {
        const std::string_view* text = Text(name);
        if (text == nullptr) return nullptr;
        return std::make_unique<krMemoryReadStream>(std::vector<uint8_t>(text->begin(), text->end()), name);
    }
    std::unique_ptr<krWriteStream> OpenWrite(const krString&, int32_t) override { return nullptr; }
    bool ListFiles(krStringArray& list, const krString& pattern, bool, bool) override
    {
        const size_t before = list.size();
        for (const auto& [fileName, text] : files_)
            if (krMatchFilePattern(pattern.View(), fileName)) list.emplace_back(fileName);
        return list.size() != before;
    }

private:
    const std::string_view* Text(const krString& name) const
    {
        for (const auto& [fileName, text] : files_)
            if (name.EqualsW(fileName)) return &text;
        return nullptr;
    }

    std::vector<std::pair<const char16_t*, std::string_view>> files_;
};

} // namespace fuzz
