#pragma once
// The abstract video device that every renderer draws through: it makes
// textures, surfaces, buffers, formats and shaders, binds them, brackets each
// frame, draws, answers occlusion queries and publishes what the hardware can
// do. The program has one, made by Create at start-up when it runs with a
// window; a run without a window has none, so callers that may run without one
// test the engine's video member for null. Callers see only this interface and
// its public fields. Main thread only.
#include "engine/core/base/krString.h"
#include "engine/core/math/krColor.h"
#include "engine/core/math/krVertex.h"
#include "engine/video/krTextureDesc.h"
#include "engine/video/krVideoBuffers.h"
#include "engine/video/krVideoTypes.h"
#include "platform/os/Rect.h"

#include <cstdint>
#include <memory>
#include <vector>

class krOcclusionQuery;
class krPropertyTable;
class krShader;
class krShaderParams;
class krTexture;
class krTextureImplementation;
class krVideoListener;
class krVideoWindow;
struct krMaterial;
struct krVertexElement;

class krVideo
{
public:
    // The start-up factory: the texture loaders and the device object. The
    // device itself opens at the first CreateRenderer.
    static std::unique_ptr<krVideo> Create();

    krVideo();
    krVideo(const krVideo&) = delete;
    krVideo& operator=(const krVideo&) = delete;
    // Releases everything the device made.
    virtual ~krVideo();

    // The first call opens the device on the window (null: the one given
    // before); later calls resize or re-create it. Callers pass format code 1.
    virtual void CreateRenderer(krVideoWindow* window, const int32_t size[2], int32_t backBufferFormat) = 0;
    virtual void AddListener(krVideoListener* listener) = 0;
    virtual void RemoveListener(krVideoListener* listener) = 0;
    // Each setter rebuilds and applies the gamma ramp; each getter returns the
    // value last set.
    virtual void SetRampFactor1(float value) = 0;
    virtual float GetRampFactor1() const = 0;
    virtual void SetRampFactor2(float value) = 0;
    virtual float GetRampFactor2() const = 0;
    virtual void SetRampFactor3(float value) = 0;
    virtual float GetRampFactor3() const = 0;

    // Creation; null when the device cannot make it. id 0: not cached by id.
    virtual krTexture* CreateTexture(const krTextureDesc* desc, uint32_t id) = 0;
    // The same name gives the same texture while it is held; a missing file the
    // shared placeholder; null when no loader takes the name or the file.
    virtual krTexture* LoadTexture(const krString& fileName) = 0;
    // The texture leaves the caches; nothing is deleted.
    virtual void UnloadTexture(krTextureImplementation* texture) = 0;
    virtual krTexture* CreateRenderTarget(const krTextureDesc* desc, int32_t multisampleType,
                                          int32_t multisampleQuality) = 0;
    // Never null: a shader that did not load has no description.
    virtual krShader* LoadShader(const krString& fileName, const krPropertyTable& defines) = 0;
    virtual krVertexBuffer* CreateVertexBuffer(int32_t stride, int32_t count, bool dynamic,
                                               bool hardware) = 0;
    // 32-bit indices when the vertex count needs them.
    virtual krIndexBuffer* CreateIndexBuffer(int32_t indexCount, int32_t vertexCount, bool dynamic,
                                             bool hardware) = 0;
    virtual krVertexFormat* CreateVertexFormat(const std::vector<krVertexElement>& elements) = 0;
    // colourSource: the colour target the depth buffer must suit, null for the
    // back buffer.
    virtual krTexture* CreateDepthStencil(const int32_t size[2], int32_t formatCode, bool discard,
                                          krTexture* colourSource, int32_t multisampleType,
                                          int32_t multisampleQuality) = 0;
    virtual void* Unused19() { return nullptr; }

    // Binding. Setting a target or depth buffer rewrites the top of its stack.
    virtual void SetRenderTarget(krTexture* target, int32_t index) = 0;
    // Null: the back buffer.
    virtual krTexture* GetRenderTarget() const = 0;
    // Sets the pass's target and clears it when the pass asks.
    virtual void BeginRenderPass(const krRenderPass& pass) = 0;
    virtual void SetDepthStencil(krTexture* depth, int32_t level) = 0;
    // Null: the device's own depth buffer.
    virtual krTexture* GetDepthStencil() const = 0;
    // rect: left, top, right, bottom.
    virtual void SetViewport(krShaderParams* parent, const float rect[4], float minZ, float maxZ) = 0;
    virtual void Unused26(int32_t) {}
    virtual void Unused27(int32_t) {}
    virtual void SetInstanceStreams(int32_t stream, krVertexBuffer* buffer) = 0;
    virtual void SetIndexBuffer(krIndexBuffer* buffer) = 0;
    virtual void SetVertexFormat(krVertexFormat* format) = 0;
    // The shader the draws use.
    virtual void SetShader(krShader* shader, int32_t passKey, int32_t styleKey) = 0;
    virtual void SetShaderDetail(int32_t level) = 0;
    virtual void SetTextureQuality(int32_t level) = 0;
    // Reads every shader description again.
    virtual void ReloadShaders() = 0;

    // The frame. Scenes nest; only the outermost pair reaches the device.
    virtual void BeginScene() = 0;
    // flags: krClearFlags; colour red, green, blue, alpha in 0..1.
    virtual void Clear(int32_t flags, const krColor* colour, float depth, int32_t stencil) = 0;
    virtual void EndScene() = 0;
    // Shows the frame and handles a lost device.
    virtual void Present() {}
    // The image on screen: top row first, one A8R8G8B8 word per pixel. 1 when it
    // was copied, 0 (nothing copied) when it could not be had.
    virtual int32_t CaptureFrontBuffer(std::vector<uint32_t>& pixels, int32_t* width, int32_t* height) = 0;
    // 1 when byteCount bytes of the target were copied to destination, else 0.
    virtual int32_t CaptureRenderTarget(krTexture* target, void* destination, int32_t byteCount) = 0;

    // Occlusion queries.
    virtual void CreateQuery(krOcclusionQuery* query) = 0;
    virtual void ReleaseQuery(krOcclusionQuery* query) = 0;
    virtual void BeginQuery(krOcclusionQuery* query, int32_t unused) = 0;
    virtual void EndQuery(krOcclusionQuery* query, int32_t unused) = 0;
    // Delivers the finished results to their handles.
    virtual void PollQueries(bool flush) = 0;

    // Draws; code is a krPrimitive.
    virtual void AddMirror(int32_t n) = 0;
    virtual void DrawIndexed(int32_t baseVertex, krRange indices, int32_t code) = 0;
    virtual void DrawIndexedTriangles(int32_t unused, krShader* shader, const krMaterial* material,
                                      const krDrawRange& range) = 0;
    virtual void Unused49(int32_t) {}
    virtual void DrawUserIndexedColoured(const uint32_t* /*indices*/, krRange /*indexRange*/,
                                         const krVertex* /*positions*/, const krColor* /*colours*/,
                                         krRange /*vertexRange*/, int32_t /*code*/)
    {
    }
    virtual void DrawUserIndexed(const uint32_t* /*indices*/, krRange /*indexRange*/,
                                 const krVertex* /*positions*/, krRange /*vertexRange*/,
                                 const krColor& /*colour*/, int32_t /*code*/)
    {
    }
    // A debug shape: user indices into user vertices (x, y, z of each), in one
    // colour; code is a krPrimitive. Each range is {first, count}.
    void DrawIndexedColored(const uint32_t* indices, krRange indexRange, const krVertex* vertices,
                            krRange vertexRange, const krColor& colour, int32_t code)
    {
        if (!indices || !vertices || indexRange.first < 0 || indexRange.count <= 0) return;
        DrawUserIndexed(indices + indexRange.first, {0, indexRange.count}, vertices, vertexRange, colour,
                        code);
    }
    virtual void DrawUserColoured(const krVertex* /*positions*/, const krColor* /*colours*/,
                                  krRange /*range*/, int32_t /*code*/)
    {
    }
    virtual void DrawUser(const krVertex* /*positions*/, krRange /*range*/, const krColor& /*colour*/,
                          int32_t /*code*/)
    {
    }
    virtual void DrawIndexedRange(krRange indices, krRange vertices, int32_t code) = 0;
    virtual void DrawRange(krRange vertices, int32_t code) = 0;
    virtual void DrawPoint(const krVertex& position, const krColor& colour) = 0;
    virtual void DrawLine(const krVertex& from, const krVertex& to, const krColor& colour) = 0;
    virtual void DrawTriangle(const krVertex& a, const krVertex& b, const krVertex& c,
                              const krColor& colour) = 0;

    // mode 0 prints the counts; its bits also write textures under "TexDump".
    virtual void PrintResourceStats(int32_t mode) = 0;
    // Listeners hear of the loss, the size becomes Width and Height, then they
    // hear of the reset.
    virtual void NotifyListeners(const int32_t size[2]) = 0;
    // The fill mode now; the Wireframe field applies at the next frame.
    virtual void SetWireframe(bool on) = 0;
    virtual void ShowCursor(bool show) = 0;
    // point: window client coordinates.
    virtual void SetCursorPosition(const int32_t point[2]) = 0;
    virtual void SetCursorImage(krTexture* image) = 0;
    virtual void CopySurface(krTexture* destination, os::Rect destinationRect, krTexture* source,
                             os::Rect sourceRect) = 0;
    virtual int32_t Unused66(int32_t) { return 0; }
    // Every loaded shader forgets its cached bindings.
    virtual void ResetShaderBindings() = 0;

    // A handle on a new always-dynamic buffer, both positions 0.
    std::unique_ptr<krBufferHandle> CreateVertexBufferHandle(int32_t stride, int32_t count, bool hardware);
    std::unique_ptr<krBufferHandle> CreateIndexBufferHandle(int32_t indexCount, int32_t vertexCount,
                                                            bool hardware);

    // Off-screen drawing: push a target, draw, pop back to whatever was there.
    // Popping the bottom entry binds the device's own buffer and returns null.
    void PushRenderTarget(krTexture* target, int32_t index);
    krTexture* PopRenderTarget();
    void PushDepthStencil(krTexture* depth, int32_t level);
    krTexture* PopDepthStencil();

    // Scratch buffers shared by the whole program, keyed by what they were made
    // with; a caller holds one from its acquire to its ReleaseBuffer. Null when
    // the device cannot make one.
    krTexture* AcquireTexBuffer(const krTextureDesc& desc);
    // size: width, height.
    krTexture* AcquireDSBuffer(const int32_t size[2], int32_t formatCode, bool discard,
                               int32_t multisampleType, int32_t multisampleQuality);
    krTexture* AcquireRTBuffer(const krTextureDesc& desc, int32_t multisampleType,
                               int32_t multisampleQuality);
    // Gives a pooled object back; anything else is left alone.
    void ReleaseBuffer(krTexture* object);
    // Deletes every pooled object, held ones too, and empties the pools.
    static void ReleasePooledBuffers();

    std::vector<krTargetEntry> RenderTargetStack;
    std::vector<krTargetEntry> DepthStencilStack;
    krString DriverName;
    krString AdapterDescription;
    // The adapter's display mode.
    int32_t DesktopWidth = 0;
    int32_t DesktopHeight = 0;
    // The full-screen modes the adapter offers, one per refresh rate.
    std::vector<krDisplayMode> DisplayModes;
    // The back buffer.
    int32_t Width = 0;
    int32_t Height = 0;
    float ViewportRect[4] = {}; // left, top, right, bottom
    int32_t ViewportWidth = 0;
    int32_t ViewportHeight = 0;
    float AspectRatio = 0.0f; // Width / Height, at every BeginScene
    krVideoStats Stats;

    // What the device can do.
    bool HardwareVertexShaders = false;
    bool HardwareTransform = false;
    bool Instancing = false;
    bool ShaderModel2 = false;
    bool DepthTextures = false;
    bool FloatRenderTargets = false;
    bool FloatBlending = false;
    bool ReadableDepth = false;

    // Drawing in wireframe from the next frame on.
    bool Wireframe = false;
    // Caps on the shader models the first creation may use (setforcepsm,
    // setforcevsm); 40 caps nothing.
    int32_t MaxPixelShaderModel = 40;
    int32_t MaxVertexShaderModel = 40;
    // Major x 10 + minor: 20 is 2.0.
    int32_t PixelShaderModel = 0;
    int32_t VertexShaderModel = 0;
    uint32_t VendorId = 0;
    uint32_t DeviceId = 0;
    int32_t MaxRenderTargets = 0;
    int32_t MaxTextureSize = 0; // the largest width
    uint64_t VideoMemory = 0;   // bytes, 0 when the adapter does not say
};
