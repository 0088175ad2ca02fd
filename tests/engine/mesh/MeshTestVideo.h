#pragma once
// What the mesh-resource tests share: the video device over the headless
// graphics layer, with shaders whose pass masks a test sets and a record of the
// binding and drawing calls meshes make; mesh files in memory; and the mesh
// writer's example.
#include "engine/core/io/krFile.h"
#include "engine/mesh/krMesh.h"
#include "engine/video/shaders/krShader.h"
#include "platform/gfxcpu/CpuFactory.h"
#include "tests/support/krTestFileSystem.h"
#include "tests/support/krVideoTestRig.h"
#include "tools/mesh/MeshWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A shader whose pass masks per style the test sets; clones share them.
class MeshTestShader : public krShader
{
public:
    MeshTestShader(const krString& name, const std::vector<uint32_t>* table, int* live)
        : name_(name), live_(live)
    {
        StyleTable = table;
        if (live_) ++*live_;
    }
    ~MeshTestShader() override
    {
        if (live_) --*live_;
    }
    void ResetBindings() override { ++resets; }
    krShader* Clone() override
    {
        auto* clone = new MeshTestShader(name_, StyleTable, live_);
        clone->DefaultStyleId = DefaultStyleId;
        clone->source = this;
        return clone;
    }
    krString GetName() const override { return name_; }
    bool SameDescription(const krShader& other) const override { return GetName().Equals(other.GetName()); }
    bool SortsBefore(const krShader& other) const override { return GetName().Less(other.GetName()); }

    int resets = 0;
    const MeshTestShader* source = nullptr;

private:
    krString name_;
    int* live_;
};

class MeshTestVideo : public D3D9Video
{
public:
    struct Call
    {
        Call(std::string kind, int32_t a, int32_t b, const void* object)
            : kind(std::move(kind)), a(a), b(b), object(object)
        {
        }

        std::string kind;
        int32_t a = 0;
        int32_t b = 0;
        const void* object = nullptr;
        // At a draw: the values the current shader finds through its parents.
        krMatrix34 world;
        krMatrix34 prevWorld;
        krMatrix34 model;
        float deform = 0.0f;
        krRange vertices;
    };

    MeshTestVideo() : D3D9Video(gfx::raster::CreateFactory())
    {
        GlobalShaderDefines().clear();
        CreateTestRenderer(*this, window_, 64, 64);
    }

    krShader* LoadShader(const krString& name, const krPropertyTable&) override
    {
        shaderNames.emplace_back(name.View());
        return new MeshTestShader(name, &passMasks, &liveShaders);
    }
    krTexture* LoadTexture(const krString& name) override
    {
        textureNames.emplace_back(name.View());
        return nullptr;
    }
    void SetInstanceStreams(int32_t stream, krVertexBuffer* buffer) override
    {
        calls.emplace_back("stream", stream, 0, buffer);
    }
    void SetIndexBuffer(krIndexBuffer* buffer) override { calls.emplace_back("indices", 0, 0, buffer); }
    void SetVertexFormat(krVertexFormat* format) override { calls.emplace_back("format", 0, 0, format); }
    void SetShader(krShader* shader, int32_t pass, int32_t style) override
    {
        current_ = shader;
        calls.emplace_back("shader", pass, style, shader);
    }
    void DrawIndexedRange(krRange indices, krRange vertices, int32_t code) override
    {
        Call call("draw", indices.first, indices.count, current_);
        call.world = Matrix(u"World");
        call.prevWorld = Matrix(u"PrevWorld");
        call.model = Matrix(u"Model");
        krShaderParamEntry* entry = nullptr;
        if (current_ && current_->FindById(krShaderParams::IdOf(krString(u"Deform")), &entry))
            call.deform = entry->GetFloat();
        call.vertices = vertices;
        call.b = code == 4 ? indices.count : -1;
        calls.push_back(call);
    }

    std::vector<Call> Draws() const
    {
        std::vector<Call> draws;
        for (const Call& call : calls)
            if (call.kind == "draw") draws.push_back(call);
        return draws;
    }

    // Style id -> pass mask of every shader this device loads.
    std::vector<uint32_t> passMasks{1};
    int liveShaders = 0;
    std::vector<std::u16string> shaderNames;
    std::vector<std::u16string> textureNames;
    std::vector<Call> calls;

private:
    krMatrix34 Matrix(const char16_t* name) const
    {
        krMatrix34 m;
        krShaderParamEntry* entry = nullptr;
        if (current_ && current_->FindById(krShaderParams::IdOf(krString(name)), &entry) && entry->GetData())
            std::memcpy(&m, entry->GetData(), sizeof(m));
        return m;
    }

    TestVideoWindow window_;
    krShader* current_ = nullptr;
};

// Mesh files in memory, found by the model folders and the file functions.
class MeshTestFiles : public MemoryFileSystem
{
public:
    bool Exists(const krString& name) override { return Has(std::u16string(name.View())); }
    bool CanRead(const krString& name) override { return Exists(name); }
    void PutMesh(const std::u16string& name, const std::vector<uint8_t>& bytes)
    {
        Put(name, std::string(bytes.begin(), bytes.end()));
    }
};

inline bool NearlyEqual(const krVertex& a, const krVertex& b)
{
    return std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f && std::fabs(a.z - b.z) < 1e-5f;
}

// Four points in the x-z plane, two triangles sharing the edge 1-2, one
// material, one geometry, and a sub-mesh per name.
inline meshfile::MeshLayout SquareMesh(std::vector<std::string> subMeshNames = {"Square"})
{
    meshfile::MeshLayout layout;
    layout.bufferSets.push_back(
        meshfile::PositionSet({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}}, {0, 1, 2, 2, 1, 3}));
    layout.materials.push_back({"Stone.KRS", {}, {}});
    meshfile::Geometry geometry;
    geometry.centre = {0.5f, 0.0f, 0.5f};
    geometry.halfExtents = {0.5f, 0.0f, 0.5f};
    geometry.groups.push_back({0, 0, 0, 4, 0, 6});
    layout.geometries.push_back(geometry);
    for (const std::string& name : subMeshNames)
    {
        meshfile::SubMesh sub;
        sub.name = name;
        layout.subMeshes.push_back(sub);
    }
    return layout;
}

// The device, the files and a console capture; meshes load from the files.
class MeshTestBase : public ::testing::Test
{
protected:
    std::unique_ptr<krMesh> Load(const std::u16string& name, const meshfile::MeshLayout& layout,
                                 const krString& suffix = krString(), int32_t levels = 1)
    {
        files.PutMesh(name, meshfile::WriteMesh(layout));
        return std::make_unique<krMesh>(&video, krString(name), suffix, levels);
    }

    MeshTestVideo video;
    MeshTestFiles files;
    ConsoleCapture console{3};
};
