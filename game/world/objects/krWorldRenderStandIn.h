#pragma once
// Stand-in for the world render until world objects are built: an entity with
// the tables the level reader fills, whose six per-frame operations only tell
// the watcher their names ("ClearVisGrid", "EnsureVisGrid", "SetCamera",
// "Acquire", "DrawPass <pass>", "Release"); ClearVisGrid also empties the
// current grid's cells, which the level objects fill. Delete when krWorldRender
// lands.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "engine/core/math/krMatrix.h"
#include "engine/video/krVertexElement.h"
#include "game/world/krWorldLevelRecords.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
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
    // The level's textures go with it, after the shaders that use them.
    ~krWorldRender() override;

    krGameLayer* GetLayer() const { return layer_; }

    // Empties the cell lists of the current vis grid.
    void ClearVisGrid();
    void EnsureVisGrid();
    void SetCamera(krCamera* camera);
    void AcquireInstances(krVisibleSet* set);
    void DrawPass(const krRenderContext& render, krVisibleSet* set);
    void ReleaseInstances(krVisibleSet* set);

    // Owned; a slot may be null.
    std::vector<krTexture*> textures;
    std::vector<uint32_t> constants;
    std::vector<krWorldMesh> meshes;
    std::vector<std::unique_ptr<krWorldRegion>> regions;
    std::vector<krWorldObjectBase*> nodes;
    std::vector<krMatrix34> matrices;
    std::map<int32_t, krString> shaderNames;

private:
    krGameLayer* layer_;
};

// Hears the per-frame calls of every world render; an empty watcher (the
// default) hears nothing.
using krWorldRenderWatcher = std::function<void(std::string_view call)>;
void SetWorldRenderWatcher(krWorldRenderWatcher watcher);
