/*
 * An in-memory file system keyed by UTF-16 names that mounts itself first when constructed. Reads
 * get a copy of the bytes and bump a per-name open count. Writes go through a stream that empties
 * the file at once and copies its buffer back on each flush and when it is destroyed, as long as
 * the name is still there.
 */
#pragma once
// Files kept in memory for the app tests, mounted in front of every other file
// system while the object lives. Written files appear when flushed.
#include "engine/core/io/krFilePattern.h"
#include "engine/core/io/krFileSystem.h"
#include "engine/core/io/krMemoryStream.h"

#include <map>
#include <string>
#include <utility>

class MemoryFileSystem : public krFileSystem
{
public:
    MemoryFileSystem() { MountFirst(this); }

    void Put(const std::u16string& name, std::string bytes) { files_[name] = std::move(bytes); }
    bool Has(const std::u16string& name) const { return files_.count(name) != 0; }
    // Uses operator[], so asking for an absent name creates it empty, and Has then reports it.
    const std::string& Get(const std::u16string& name) { return files_[name]; }

    bool Exists(const krString& name) override { return Has(std::u16string(name.View())); }
    bool CanRead(const krString& name) override { return Exists(name); }

    // How often a file was opened for reading.
    int Opens(const std::u16string& name) const
    {
        const auto it = opens_.find(name);
        return it == opens_.end() ? 0 : it->second;
    }

    std::unique_ptr<krReadStream> OpenRead(const krString& name) override
    {
        const auto it = files_.find(std::u16string(name.View()));
        if (it == files_.end()) return nullptr;
        // Only files that were found are counted; a failed open leaves the count alone.
        ++opens_[it->first];
        // The stream holds its own copy, so later writes don't change what an open reader sees.
        return std::make_unique<krMemoryReadStream>(
            std::vector<uint8_t>(it->second.begin(), it->second.end()), name);
    }

    std::unique_ptr<krWriteStream> OpenWrite(const krString& name, int32_t) override
    {
        return std::make_unique<CapturedStream>(files_, std::u16string(name.View()));
    }

    bool Rename(const krString& from, const krString& to, krString&) override
    {
        const auto it = files_.find(std::u16string(from.View()));
        if (it == files_.end()) return false;
        std::string bytes = std::move(it->second);
        files_.erase(it);
        // Any file already under the target name is replaced.
        files_[std::u16string(to.View())] = std::move(bytes);
        return true;
    }

    bool Remove(const krString& name) override { return files_.erase(std::u16string(name.View())) != 0; }

    bool ListFiles(krStringArray& list, const krString& pattern, bool, bool) override
    {
        const size_t before = list.size();
        for (const auto& [name, bytes] : files_)
            if (krMatchFilePattern(pattern.View(), name)) list.emplace_back(name);
        // Returns true only when at least one name matched; the two flags are ignored.
        return list.size() != before;
    }

private:
    // A file renamed or removed while open keeps what it held then.
    class CapturedStream : public krMemoryWriteStream
    {
    public:
        CapturedStream(std::map<std::u16string, std::string>& files, std::u16string name)
            : files_(files), name_(std::move(name))
        {
            // Clearing here makes the file exist, empty, from the moment it is opened.
            files_[name_].clear();
        }
        ~CapturedStream() override { Flush(); }
        int32_t Flush() override
        {
            const auto it = files_.find(name_);
            // After a rename or remove the name is gone and the bytes are dropped; a file put
            // again under the name takes them on the next flush.
            if (it != files_.end()) it->second.assign(GetBytes().begin(), GetBytes().end());
            return 0;
        }

    private:
        std::map<std::u16string, std::string>& files_;
        std::u16string name_;
    };

    std::map<std::u16string, std::string> files_;
    std::map<std::u16string, int> opens_;
};
