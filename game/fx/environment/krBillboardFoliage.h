#pragma once
// The billboard layer: textured quads standing on the terrain, each an
// instance of one of the layer's objects. A worker thread recomputes the
// instances near the camera every second frame; Render uploads the last
// result into a ring of instances and draws it in one instanced call, then
// hands the worker the camera for the next cycle. The two auto-reset events
// order the threads: the main thread touches the slots only while the worker
// idles and reads the instances only after the worker is done.
#include "engine/core/base/krEvent.h"
#include "engine/core/base/krThread.h"
#include "engine/video/krTexture.h"
#include "game/fx/environment/krFoliageInstances.h"
#include "game/fx/environment/krFoliageLayer.h"

#include <atomic>
#include <memory>
#include <vector>

class krCamera;
class krGameServices;
class krShader;
class krVertexBuffer;
class krIndexBuffer;
class krVertexFormat;
class krVideo;
struct krBufferHandle;

class krBillboardFoliage : public krFoliageLayer
{
public:
    // The GPU objects are made on the game's video device, or the one given,
    // when it draws instances; the settings, the frame counter, shaders and
    // textures are the game's.
    explicit krBillboardFoliage(const krGameServices& game);
    krBillboardFoliage(const krGameServices& game, krVideo* video);
    // Stops the worker (a cycle under way finishes first), then frees.
    ~krBillboardFoliage() override;

    void Build(krFoliage& foliage, const krFoliageMapView& map) override;
    void Render(const krRenderContext& message, const krFoliageMapView& map) override;
    void OnStartElement(krFoliage& foliage, const char* name, const char** attributes) override;
    void ReadFromLevel(krFoliage& foliage, const krLevelFoliageLayer& record) override;

    // Render in the engine's frame of that number. The layer counts the frames
    // it is drawn in from the first after Build: which ones wait for the worker
    // then follows what was drawn, never how many frames the wall clock made
    // before (a seeded run's screenshots repeat).
    void RenderInEngineFrame(const krRenderContext& message, const krFoliageMapView& map,
                             int32_t engineFrame);
    // Render at a given frame of the layer's count: even frames wait, upload and wake.
    void RenderAtFrame(const krRenderContext& message, const krFoliageMapView& map, int32_t frame);
    // Fills the slot for the camera (a default one at the origin when null)
    // and wakes the worker.
    void PrepareCameraSlot(const krCamera* camera, const krVertex& offset, const krVertex& size,
                           int32_t slot);
    // Waits for the worker's cycle; false without a running worker.
    bool WaitForCycle();
    // The shader and texture replace the layer's (the shader's block gets the
    // foliage's as parent); null leaves none.
    void SetShader(krFoliage& foliage, krShader* shader);
    void SetTexture(krTexture* texture);

    // What the worker made in its last cycle; read after WaitForCycle.
    std::span<const krFoliageInstance> Generated() const;
    const krFoliageCameraSlot& Slot(int32_t i) const { return slots_[i & 1]; }
    bool IsWorkerRunning() const { return workerRunning_; }
    int32_t GetDrawnCount() const { return drawnCount_; }
    krBufferHandle* GetInstanceBuffer() const { return instances_.get(); }
    krShader* GetShader() const { return shader_.get(); }

    std::vector<krFoliageObject> objects;
    std::vector<int16_t> weightedObjects;
    float tallest = 0.0f;

private:
    static int32_t GenerateInstances(krThread* self, void* user);
    void RunWorker();
    void MakeDeviceObjects(krVideo& video);
    bool ShouldDraw(const krRenderContext& message) const;
    void Upload();
    void Draw(const krRenderContext& message, int32_t count);
    // The object appended last, or null with one line.
    krFoliageObject* LastObject(krFoliage& foliage, const char* element);

    const krGameServices& game_;
    std::unique_ptr<krVertexFormat> format_;
    std::unique_ptr<krVertexBuffer> quad_;
    std::unique_ptr<krBufferHandle> instances_;
    std::unique_ptr<krIndexBuffer> indices_;
    krVideo* video_ = nullptr;
    krTextureRef texture_;
    std::unique_ptr<krShader> shader_;
    krFoliageGenerator generator_;
    krFoliageCameraSlot slots_[2];
    int32_t currentSlot_ = 0;
    krEvent work_{true};
    krEvent done_{true};
    krThread worker_;
    std::atomic<bool> stop_{false};
    bool workerRunning_ = false;
    int32_t drawnCount_ = 0;
    // The layer's own frame count and the engine frame it was last drawn in.
    int32_t ownFrame_ = -1;
    int32_t lastEngineFrame_ = 0;
    std::vector<krFoliageInstance> generated_;
    int32_t generatedCount_ = 0;
};
