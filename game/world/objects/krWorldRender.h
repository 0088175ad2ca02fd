#pragma once
// The level's store of drawable world data and the renderer that draws every
// world object with hardware instancing. The level reader fills the tables;
// during each visibility pass visible objects append their transforms to the
// batches of the current batch set (krVisGrid), and the world render copies
// them into a dynamic instance buffer with one lock and draws each batch with
// one instanced draw. It also keeps "Timer" (game time in seconds) and
// "CamDir" (the camera's viewing direction) up to date in the world's shader
// parameter block.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/video/krVertexElement.h"
#include "game/world/objects/krWorldMesh.h"
#include "game/world/objects/krWorldSurfaceDefaults.h"
#include "game/world/vis/krVisibleSet.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <vector>

class krCamera;
class krGameLayer;
class krShaderParams;
class krTexture;
class krVideo;
class krWorldObjectBase;
struct krBufferHandle;
struct krVisGrid;

// What a world draw asks for: the viewer, the parameter block the shaders
// take their values from, the passes it draws and the style (0: each
// shader's default).
struct krWorldDrawRequest
{
    const krCamera* camera = nullptr;
    krShaderParams* params = nullptr;
    uint32_t passMask = 0;
    int32_t style = 0;
    int32_t pass = 0;
};

class krWorldRender : public krMessageReceiver
{
    KR_CLASS(krWorldRender, krMessageReceiver)
public:
    // Elements of an instance buffer, each one 3 x 4 float transform.
    static constexpr int32_t kInstanceCapacity = 16384;
    static constexpr int32_t kInstanceStride = 48;

    static void DeclareMessages(krMessageDeclarer<krWorldRender>& messages)
    {
        messages.Handle<krUserInput, &krWorldRender::OnUserInput>();
        messages.Handle<krUpdate, &krWorldRender::OnUpdate>();
    }

    // Adds "Timer" and "CamDir" to params (may be null) and, when video (may
    // be null) reports instancing, makes the two instance buffers; a device
    // without it gets one line: nothing of the world is drawn then.
    krWorldRender(krGameLayer* layer, krShaderParams* params, krVideo* video);
    // The textures go after the pools whose shaders use them.
    ~krWorldRender() override;

    virtual void OnUserInput() {}
    // The counter grows by 8 / the speed multiplier (integer division).
    virtual void OnUpdate(const krUpdateData& update);

    // Stores the camera position and viewing direction and sets "Timer" and
    // "CamDir".
    void SetCameraParameters(const krCamera& camera);
    // Empties the current batch set for a new pass, building it first when it
    // has no groups.
    void ClearBatches();
    void EnsureBatchSet();
    // One group per vertex pool, one material entry per material and one
    // batch per draw item; what the set held before is dropped.
    void BuildBatchSet(krVisGrid& set) const;
    // Copies the set's transforms into an instance buffer; a filled set only
    // counts the nested fill.
    void FillInstanceBuffer(krVisGrid* set);
    void DrawBatches(const krWorldDrawRequest& request, krVisGrid* set);
    // Closes one fill; the last gives the buffer back.
    void ReleaseInstanceBuffer(krVisGrid* set);
    // Around the drawing of a render list: the first begin takes the instance
    // buffer, a nested one only counts, and the last end gives it back.
    void BeginList(krVisibleSet& list) { FillInstanceBuffer(&list.grid); }
    void EndList(krVisibleSet& list) { ReleaseInstanceBuffer(&list.grid); }

    // The free instance buffers.
    size_t FreeInstanceBuffers() const { return instanceBuffers_.size(); }
    krGameLayer* GetLayer() const { return gameLayer; }
    const krVertex& GetCameraPosition() const { return cameraPosition_; }
    const krVertex& GetCameraDirection() const { return cameraDirection_; }
    int32_t GetFrameCounter() const { return frameCounter_; }

    // A pool's elements followed by the instance transform's three rows: stream
    // 1, offsets 0, 16 and 32, four floats each, texture coordinates 1 to 3.
    static std::vector<krVertexElement> InstancedElements(std::vector<krVertexElement> elements);

    krGameLayer* gameLayer;
    std::vector<krWorldVertexPool> vertexPools;
    // A slot may be null.
    std::vector<std::unique_ptr<krTexture>> textures;
    // The words the materials' vector parameters point into.
    std::vector<uint32_t> vectorParameters;
    std::vector<krWorldMesh> meshes;
    // Every world object of the level in file order; the scene owns them.
    std::vector<krWorldObjectBase*> objects;
    // Each distinct object transform once; a deque, so that what is added
    // later never moves what objects point at.
    std::deque<krMatrix34> transforms;
    std::map<uint32_t, krString> materialNames;
    // What the current game settings enable: the hashes of the plug-in
    // conditions and the chance of a conditional plug-in.
    std::set<uint32_t> enabledPluginConditions;
    float pluginChance = 1.0f;
    // What the current game settings give objects without surface values.
    krWorldSurfaceDefaults surfaceDefaults;
    // The grid of the visible set whose pass is being collected or drawn
    // (the level's main set once it is built); objects submit their
    // instances to it. Null for none.
    krVisGrid* currentGrid = nullptr;
    // True while a view of the visibility precomputation asks the world for
    // its candidates; objects may answer that query differently.
    bool visComputeActive = false;
    // True while a reflection is being drawn (see krReflectionPass).
    bool reflectionPassActive = false;

private:
    // A set above the buffer's capacity is written and drawn batch by batch
    // in pieces that fit, at draw time.
    void DrawOversizedBatches(const krWorldDrawRequest& request, krVisGrid& set);
    void DrawPoolBatches(const krWorldDrawRequest& request, krVisGrid& set, size_t pool, bool oversized);
    // As many of the batch's transforms from first on as fit, written at
    // the buffer's write position (from 0 with a discard when it would not
    // fit); the element count written.
    int32_t WriteInstances(krBufferHandle& buffer, const std::vector<const krMatrix34*>& batch, size_t first);
    void DrawItem(const krWorldDrawEntry& item, krWorldVertexPool& pool, int32_t instances,
                  int32_t firstInstance, krBufferHandle& buffer);

    krVideo* video_;
    krShaderParams* params_;
    uint32_t timerParam_ = 0;
    uint32_t camDirParam_ = 0;
    std::vector<std::unique_ptr<krBufferHandle>> ownedBuffers_;
    std::vector<krBufferHandle*> instanceBuffers_;
    int32_t frameCounter_ = 0;
    krVertex cameraPosition_;
    krVertex cameraDirection_;
};
