#pragma once
// In-memory files in front of every mount that also answer whether a file
// exists, and can refuse to create files, as a full disk or a refused name does.
#include "engine/core/io/krEmptyStream.h"
#include "tests/support/krTestFileSystem.h"

class TestWriteFolder : public MemoryFileSystem
{
public:
    bool Exists(const krString& name) override { return Has(std::u16string(name.View())); }
    std::unique_ptr<krWriteStream> OpenWrite(const krString& name, int32_t mode) override
    {
        if (refuseWrites) return std::make_unique<krEmptyWriteStream>(name);
        return MemoryFileSystem::OpenWrite(name, mode);
    }

    bool refuseWrites = false;
};
