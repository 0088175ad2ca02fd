#pragma once
// What the skeleton and animation tests share: console capture at every level,
// files in memory, and a mesh that records what a skeleton asks of it.
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krMemoryStream.h"
#include "engine/mesh/krSkinnedMesh.h"
#include "tests/support/krConsoleTestSink.h"
#include "tools/skeleton/SkeletonWriter.h"

#include <map>
#include <string>
#include <vector>

class ConsoleCapture
{
public:
    ConsoleCapture()
    {
        krConsoleHub::Global()->AddSink(&sink_);
        sink_.SetLevel(3);
    }
    ~ConsoleCapture() { krConsoleHub::Global()->RemoveSink(&sink_); }

    int Count(std::u16string_view text) const
    {
        int count = 0;
        for (const auto& line : sink_.lines)
            if (line.find(text) != line.npos) ++count;
        return count;
    }
    const std::vector<std::u16string>& Lines() const { return sink_.lines; }
    void Clear() { sink_.lines.clear(); }

private:
    RecordingSink sink_;
};

inline skeleton::BoneSpec NamedBone(const char* name, int32_t index,
                                    std::vector<skeleton::BoneSpec> children = {})
{
    skeleton::BoneSpec bone;
    bone.name = name;
    bone.index = index;
    bone.children = std::move(children);
    return bone;
}

inline krMemoryReadStream StreamOf(const std::vector<uint8_t>& bytes)
{
    return krMemoryReadStream(bytes, krString(u"Test"));
}

// Parameters by name, the draws, and a pass mask per style.
class RecordingSkinnedMesh : public krSkinnedMesh
{
public:
    int32_t AddMatrixParam(const krString& name) override
    {
        names.emplace_back(name.View());
        return int32_t(names.size() - 1);
    }
    void SetMatrixParam(int32_t handle, const krMatrix34& value) override
    {
        values[names[size_t(handle)]] = value;
    }
    void SetParent(krShaderParams* block) override { parent = block; }
    uint32_t GetStyleMask(int32_t) override { return styleMask; }
    void DrawOne(const krMatrix34& world, int32_t pass, int32_t style) override
    {
        draws.push_back({world, pass, style});
    }

    struct Draw
    {
        krMatrix34 world;
        int32_t pass;
        int32_t style;
    };
    uint32_t styleMask = 1;
    std::vector<std::u16string> names;
    std::map<std::u16string, krMatrix34> values;
    krShaderParams* parent = nullptr;
    std::vector<Draw> draws;
};
