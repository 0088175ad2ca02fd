#pragma once
// Files for the shader tests, mounted in front of every other file system while
// the object lives. A file may be generated instead of stored: its text repeated
// up to a length, with a size the stream reports or -1, as streams without a
// known size do.
#include "engine/core/io/krFileSystem.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

class ShaderTestFiles : public krFileSystem
{
public:
    ShaderTestFiles() { MountFirst(this); }

    void Put(const std::u16string& name, std::string text) { Put(name, std::move(text), 0, true); }
    // length 0: the text once.
    void Put(const std::u16string& name, std::string text, int64_t length, bool reportsSize)
    {
        files_[name] = {std::move(text), length, reportsSize};
    }

    bool Exists(const krString& name) override { return Find(name) != nullptr; }
    bool CanRead(const krString& name) override { return Find(name) != nullptr; }
    std::unique_ptr<krReadStream> OpenRead(const krString& name) override
    {
        const File* file = Find(name);
        return file ? std::make_unique<Stream>(*file) : nullptr;
    }
    std::unique_ptr<krWriteStream> OpenWrite(const krString&, int32_t) override { return nullptr; }

private:
    struct File
    {
        std::string text;
        int64_t length;
        bool reportsSize;
    };

    class Stream : public krReadStream
    {
    public:
        explicit Stream(const File& file)
            : file_(file), length_(file.length > 0 ? file.length : int64_t(file.text.size()))
        {
            if (file.reportsSize) SetSize(int32_t(std::min<int64_t>(length_, INT32_MAX)));
        }
        int32_t Tell() const override { return int32_t(position_); }

    protected:
        int32_t ReadBytes(void* buffer, int32_t count) override
        {
            auto* out = static_cast<char*>(buffer);
            int32_t got = 0;
            for (; got < count && position_ < length_ && !file_.text.empty(); ++got, ++position_)
                out[got] = file_.text[size_t(position_ % int64_t(file_.text.size()))];
            return got;
        }
        bool SeekTo(int32_t) override { return false; }

    private:
        const File& file_;
        int64_t length_;
        int64_t position_ = 0;
    };

    const File* Find(const krString& name) const
    {
        const auto it = files_.find(std::u16string(name.View()));
        return it != files_.end() ? &it->second : nullptr;
    }

    std::map<std::u16string, File> files_;
};
