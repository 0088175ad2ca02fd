#pragma once
// Stand-in for the world render until world objects are built: an entity with
// the tables the level reader fills, whose six per-frame operations only note
// their calls ("ClearVisGrid", "EnsureVisGrid", "SetCamera", "Acquire",
// "DrawPass <pass>", "Release"); ClearVisGrid also empties the current grid's
// cells, which the level objects fill. Delete when krWorldRender lands.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "engine/core/math/krMatrix.h"
#include "engine/video/krVertexElement.h"
#include "game/world/krWorldLevelRecords.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class krCamera;
class krGameLayer;
class krIndexBuffer;
class krShader;
class krTexture;
class krVertexBuffer;
class krVertexFormat;
class krWorldObjectBase;
struct krRenderContext;
struct krVisibleSet;

struct krWorldSubMesh
{
    krShader* plainShader = nullptr;
    krShader* instancedShader = nullptr;
    std::vector<krWorldInstance*> instances;
};

// Owns its formats and buffers.
struct krWorldMesh
{
    krWorldMesh() = default;
    krWorldMesh(krWorldMesh&& other) noexcept { *this = std::move(other); }
    krWorldMesh& operator=(krWorldMesh&& other) noexcept;
    ~krWorldMesh();

    krVertexFormat* plainFormat = nullptr;
    krVertexFormat* instancedFormat = nullptr;
    krVertexBuffer* vertexBuffer = nullptr;
    krIndexBuffer* indexBuffer = nullptr;
    // The layout of the vertex buffer, as the level gives it.
    std::vector<krVertexElement> elements;
    std::vector<krWorldSubMesh> subMeshes;
};

class krWorldRender : public krMessageReceiver
{
    KR_CLASS(krWorldRender, krMessageReceiver)
public:
    explicit krWorldRender(krGameLayer* layer) : layer_(layer) {}

    krGameLayer* GetLayer() const { return layer_; }

    // Empties the cell lists of the current vis grid.
    void ClearVisGrid();
    void EnsureVisGrid() { calls.emplace_back("EnsureVisGrid"); }
    void SetCamera(krCamera*) { calls.emplace_back("SetCamera"); }
    void AcquireInstances(krVisibleSet*) { calls.emplace_back("Acquire"); }
    void DrawPass(const krRenderContext& render, krVisibleSet* set);
    void ReleaseInstances(krVisibleSet*) { calls.emplace_back("Release"); }

    std::vector<krTexture*> textures;
    std::vector<uint32_t> constants;
    std::vector<krWorldMesh> meshes;
    std::vector<std::unique_ptr<krWorldRegion>> regions;
    std::vector<krWorldObjectBase*> nodes;
    std::vector<krMatrix34> matrices;
    std::map<int32_t, krString> shaderNames;
    std::vector<std::string> calls;

private:
    krGameLayer* layer_;
};
