#pragma once
// The drawable model of an object: per-object state (its own material blocks,
// sub-meshes with their flags and levels, instance matrices of this frame and
// the last, the standard parameters "World", "PrevWorld", "Model" and "Deform")
// over the content of a mesh file, which every mesh showing that file shares
// (krMeshData). The mesh is the parameter block of those parameters and the
// parent of its material blocks, so that materials find them, and through the
// mesh's own parent the parameters of whatever owns it.
//
// A constructor always gives a usable mesh: a missing or bad file gives one
// with nothing to draw. A mesh is bound to its data once. Main thread only.
#include "engine/mesh/krMeshData.h"
#include "engine/mesh/krMeshInterface.h"
#include "engine/mesh/krSubMesh.h"
#include "engine/video/shaders/krShaderParams.h"

#include <cstdint>
#include <memory>
#include <vector>

class krShader;
class krVideo;

class krMesh : public krShaderParams, public krMeshInterface
{
public:
    // Empty: nothing bound, never drawn.
    krMesh();
    // Loads through the engine's video device. suffix picks texture variants and
    // is part of the sharing key; levels is the number of levels of detail.
    explicit krMesh(const krString& fileName, const krString& suffix = krString(), int32_t levels = 1);
    krMesh(krVideo* video, const krString& fileName, const krString& suffix, int32_t levels);
    ~krMesh() override;

    // A new mesh on the same data with fresh per-object state; null when memory
    // runs out.
    std::unique_ptr<krMesh> Clone() const;

    // Resolves the name in the model folders and binds to the shared data of
    // the file and suffix, reading it when no mesh has yet.
    void Load(krVideo* video, const krString& fileName, const krString& suffix, int32_t levels);
    // Builds the per-object state from the data and holds a reference to it.
    void BindStandardParams(krMeshData* data);

    // Names compared apart from letter case; null or empty when none matches.
    krSubMesh* FindSubMesh(const krString& name);
    std::vector<krSubMesh*> FindSubMeshes(const krString& name);

    // A new parent makes every level's block forget what it found through the old.
    void SetParent(krShaderParams* block) override;
    // The passes any batch's current block draws in with the style; cached by
    // style alone.
    uint32_t GetStyleMask(int32_t style) override;
    void Draw(const krMatrix34* instances, int32_t count, int32_t pass, int32_t style,
              krShader* override) override;
    void DrawOne(const krMatrix34& world, int32_t pass, int32_t style) override;
    void DrawOne(const krMatrix34& world, int32_t pass, int32_t style, krShader* override);
    // Draw as in engine frame number frame.
    void DrawInFrame(const krMatrix34* instances, int32_t count, int32_t pass, int32_t style,
                     krShader* override, int32_t frame);

    // Appends the welded triangles of the sub-meshes of that name (all for the
    // empty name) in mesh space: positions read back from stream 0, each equal
    // position once, searched newest first.
    void GetGeometry(std::vector<krVertex>& vertices, std::vector<int32_t>& indices,
                     const krString& name) const;

    int32_t AddMatrixParam(const krString& name) override;
    void SetMatrixParam(int32_t handle, const krMatrix34& value) override;
    int32_t GetSubMeshCount() const override { return int32_t(subMeshes_.size()); }
    krSubMesh* GetSubMesh(int32_t index) const override;
    krSubMeshPlacement DescribeSubMesh(const krSubMesh* subMesh) const override;
    int32_t GetLightCount() const override;
    const krMeshLight& GetLight(int32_t index, krString& name) const override;
    int32_t GetMarkerCount() const override;
    const krMeshMarker& GetMarker(int32_t index, krString& name) const override;
    int32_t GetHelperCount() const override { return int32_t(helpers_.size()); }
    const krMeshHelper& GetHelper(int32_t index, krString& baseName) const override;
    krBox GetBounds() const override { return {boundsCentre_, boundsHalfExtents_}; }

    krMeshData* GetData() const { return data_; }
    std::vector<krSubMesh>& GetSubMeshes() { return subMeshes_; }
    // This mesh's own copies, which its owner may move.
    std::vector<krMeshHelper>& GetHelpers() { return helpers_; }
    const std::vector<std::vector<krShader*>>& GetMaterialBlocks() const { return materialBlocks_; }
    int32_t GetCachedStyle() const { return cachedStyle_; }
    const std::vector<krMatrix34>& GetCurrentMatrices() const { return current_; }
    const std::vector<krMatrix34>& GetPreviousMatrices() const { return previous_; }

    // Every sub-mesh takes its own instance matrix as world and hands its local
    // transform to "Model".
    bool nodeMode = false;
    // Clear: "PrevWorld" equals "World".
    bool usePreviousMatrices = false;

private:
    void RollHistory(const krMatrix34* instances, int32_t count, int32_t frame);
    // False when the sub-mesh needs an instance it was not given.
    bool SetSubMeshParams(const krSubMesh& subMesh, const krMatrix34* instances, int32_t count);
    void DrawBatch(const krMeshBatch& batch, krShader* block, krShader* own, int32_t pass, int32_t style);
    void BindSubMeshes();
    void ComputeBounds();

    krMeshData* data_ = nullptr;
    uint32_t worldId_ = kNoShaderParam;
    uint32_t modelId_ = kNoShaderParam;
    uint32_t prevWorldId_ = kNoShaderParam;
    uint32_t deformId_ = kNoShaderParam;
    std::vector<std::vector<krShader*>> materialBlocks_;
    std::vector<krSubMesh> subMeshes_;
    std::vector<krMeshHelper> helpers_;
    uint32_t styleMask_ = 0;
    int32_t cachedStyle_ = -3;
    krVertex boundsCentre_;
    krVertex boundsHalfExtents_;
    std::vector<krMatrix34> current_;
    std::vector<krMatrix34> previous_;
    int32_t frameStamp_ = 0;
    // The values the matrix parameters point to while the mesh lives.
    krMatrix34 world_;
    krMatrix34 prevWorld_;
    krMatrix34 model_;
};

// The pass mask of a block for a style; style 0 stands for the block's default.
uint32_t krBlockPassMask(const krShader* block, int32_t style);
