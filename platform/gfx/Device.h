#pragma once
// The device. It keeps resources in memory with real bytes, records every state
// it is given and every draw with the state the draw saw, moves bytes for
// clears, fills, copies and read-backs, and reproduces the lost and reset states
// and the refusals the video code branches on. Fixed-function draws are
// rasterised on the CPU (the queue, DrawQueue.h); draws with shader programs are recorded
// and skipped. A present shows the back buffer in the device's window.
//
// The device holds a reference to everything bound to it; a Get call that hands
// out an object adds a reference to it. Everything runs on one thread; only the
// rasteriser's workers run beside it, on memory the queue owns.
#include "platform/gfx/Buffers.h"
#include "platform/gfx/Caps.h"
#include "platform/gfx/DeviceState.h"
#include "platform/gfx/Query.h"
#include "platform/gfx/Recorder.h"
#include "platform/gfx/Shaders.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/VertexDeclaration.h"
#include "platform/gfx/VolumeTexture.h"

#include <array>
#include <initializer_list>
#include <vector>

namespace gfx
{

class Factory;
class FormatSupport;

enum class CooperativeLevel
{
    Ok,
    Lost,     // nothing can be shown; a reset is refused
    NotReset, // the device may be reset now
};

struct CursorState
{
    bool visible = false;
    int32_t x = 0;
    int32_t y = 0;
    uint32_t moveFlags = 0;
    uint32_t hotX = 0;
    uint32_t hotY = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> pixels; // A8R8G8B8, row after row
};

// Present flag: the back buffer may be locked.
constexpr uint32_t kLockableBackBuffer = 0x1;

class Device : public RefCounted
{
public:
    // Life and frame.
    Result TestCooperativeLevel();
    // Refused (InvalidCall) while objects of the default pool other than the
    // device's own surfaces exist, or while somebody still holds the back buffer
    // or the automatic depth buffer; DeviceLost while the device is lost. A failed
    // reset leaves the device waiting for another one (NotReset). A successful
    // one returns every state to its default.
    Result Reset(PresentParameters& params);
    Result Present();
    Result BeginScene();
    Result EndScene();
    Result Clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t argb, float z,
                 uint32_t stencil);
    Result SetViewport(const Viewport& viewport);
    Viewport GetViewport() const { return state_.Read().viewport; }
    // Any rectangle is taken; one that is empty or off the target lets no draw through.
    Result SetScissorRect(const Rect* rect);
    Result GetScissorRect(Rect* rect) const;
    Result ValidateDevice(uint32_t* passes);
    Result EvictManagedResources();
    void SetGammaRamp(uint32_t swapChain, uint32_t flags, const GammaRamp& ramp);
    void GetGammaRamp(uint32_t swapChain, GammaRamp& out) const;
    uint32_t GetAvailableTextureMem() const;
    const Caps& GetDeviceCaps() const { return caps_; }
    Result GetDisplayMode(uint32_t swapChain, DisplayMode& out) const;
    Factory& GetFactory() const { return *factory_; }
    Result GetBackBuffer(uint32_t swapChain, uint32_t index, Ref<Surface>& out) const;

    // Creation. `levels` 0 asks for the full chain.
    Result CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                         Pool pool, Ref<Texture>& out);
    Result CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, Format format, Pool pool,
                             Ref<CubeTexture>& out);
    Result CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                               uint32_t usage, Format format, Pool pool, Ref<VolumeTexture>& out);
    Result CreateRenderTarget(uint32_t width, uint32_t height, Format format, MultisampleType multisample,
                              uint32_t quality, bool lockable, Ref<Surface>& out);
    Result CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format,
                                     MultisampleType multisample, uint32_t quality, bool discard,
                                     Ref<Surface>& out);
    Result CreateOffscreenPlainSurface(uint32_t width, uint32_t height, Format format, Pool pool,
                                       Ref<Surface>& out);
    Result CreateVertexBuffer(uint32_t length, uint32_t usage, Pool pool, Ref<VertexBuffer>& out);
    Result CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool,
                             Ref<IndexBuffer>& out);
    Result CreateVertexDeclaration(const VertexElement* elements, Ref<VertexDeclaration>& out);
    Result CreateVertexShader(const ShaderCodePtr& code, Ref<VertexShader>& out);
    Result CreatePixelShader(const ShaderCodePtr& code, Ref<PixelShader>& out);
    // With a null `out` only tells whether the type is offered.
    Result CreateQuery(QueryType type, Ref<Query>* out);

    // States. Every call is recorded, also when the value does not change.
    Result SetRenderState(RenderState state, uint32_t value);
    uint32_t GetRenderState(RenderState state) const;
    Result SetSamplerState(uint32_t sampler, SamplerState type, uint32_t value);
    uint32_t GetSamplerState(uint32_t sampler, SamplerState type) const;
    Result SetTextureStageState(uint32_t stage, TextureStageState type, uint32_t value);
    uint32_t GetTextureStageState(uint32_t stage, TextureStageState type) const;
    Result SetTexture(uint32_t sampler, BaseTexture* texture);
    Result GetTexture(uint32_t sampler, Ref<BaseTexture>& out) const;
    Result SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride);
    Result GetStreamSource(uint32_t stream, Ref<VertexBuffer>& out, uint32_t* offset, uint32_t* stride) const;
    Result SetStreamSourceFreq(uint32_t stream, uint32_t setting);
    uint32_t GetStreamSourceFreq(uint32_t stream) const;
    Result SetIndices(IndexBuffer* buffer);
    Result GetIndices(Ref<IndexBuffer>& out) const;
    Result SetVertexDeclaration(VertexDeclaration* declaration);
    Result GetVertexDeclaration(Ref<VertexDeclaration>& out) const;
    Result SetVertexShader(VertexShader* shader);
    Result GetVertexShader(Ref<VertexShader>& out) const;
    Result SetPixelShader(PixelShader* shader);
    Result GetPixelShader(Ref<PixelShader>& out) const;
    // Registers of the device, kept across program changes and cleared by a reset.
    Result SetVertexShaderConstantF(uint32_t first, const float* data, uint32_t count);
    Result GetVertexShaderConstantF(uint32_t first, float* data, uint32_t count) const;
    Result SetPixelShaderConstantF(uint32_t first, const float* data, uint32_t count);
    Result GetPixelShaderConstantF(uint32_t first, float* data, uint32_t count) const;
    // Integer registers take four values each, boolean registers one.
    Result SetVertexShaderConstantI(uint32_t first, const int32_t* data, uint32_t count);
    Result GetVertexShaderConstantI(uint32_t first, int32_t* data, uint32_t count) const;
    Result SetPixelShaderConstantI(uint32_t first, const int32_t* data, uint32_t count);
    Result GetPixelShaderConstantI(uint32_t first, int32_t* data, uint32_t count) const;
    Result SetVertexShaderConstantB(uint32_t first, const int32_t* data, uint32_t count);
    Result GetVertexShaderConstantB(uint32_t first, int32_t* data, uint32_t count) const;
    Result SetPixelShaderConstantB(uint32_t first, const int32_t* data, uint32_t count);
    Result GetPixelShaderConstantB(uint32_t first, int32_t* data, uint32_t count) const;
    uint32_t VertexConstantCount() const { return uint32_t(vsConstants_.Read().f.size()); }
    uint32_t PixelConstantCount() const { return uint32_t(psConstants_.Read().f.size()); }
    Result SetTransform(TransformType type, const Matrix4& matrix);
    Result GetTransform(TransformType type, Matrix4& out) const;
    Result SetMaterial(const Material& material);
    Material GetMaterial() const { return state_.Read().material; }
    Result SetClipPlane(uint32_t index, const float* plane);
    Result GetClipPlane(uint32_t index, float* plane) const;
    Result SetRenderTarget(uint32_t index, Surface* surface);
    Result GetRenderTarget(uint32_t index, Ref<Surface>& out) const;
    Result SetDepthStencilSurface(Surface* surface);
    Result GetDepthStencilSurface(Ref<Surface>& out) const;
    Result SetSoftwareVertexProcessing(bool on);
    bool GetSoftwareVertexProcessing() const { return state_.Read().softwareVertexProcessing; }

    // Draws: only inside a scene, with a vertex declaration, and only when every
    // vertex and index they name lies inside the bound buffers (InvalidCall
    // otherwise). Draws from user memory leave stream 0 (and the index buffer)
    // unbound afterwards.
    Result DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount);
    Result DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertex, uint32_t minIndex,
                                uint32_t numVertices, uint32_t startIndex, uint32_t primitiveCount);
    Result DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                           uint32_t stride);
    Result DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex, uint32_t numVertices,
                                  uint32_t primitiveCount, const void* indices, Format indexFormat,
                                  const void* vertices, uint32_t stride);

    // Copies and read-back, moving real bytes.
    Result StretchRect(Surface* source, const Rect* sourceRect, Surface* dest, const Rect* destRect,
                       TextureFilter filter);
    Result ColorFill(Surface* surface, const Rect* rect, uint32_t argb);
    Result GetRenderTargetData(Surface* renderTarget, Surface* dest);
    Result GetFrontBufferData(uint32_t swapChain, Surface* dest);

    // Hardware cursor. ShowCursor answers the earlier visibility.
    bool ShowCursor(bool show);
    void SetCursorPosition(int32_t x, int32_t y, uint32_t flags);
    Result SetCursorProperties(uint32_t hotX, uint32_t hotY, Surface* image);

    // Worker threads of the rasteriser (0: one per core); finishes queued draws.
    void SetRasterThreads(uint32_t threads);
    uint32_t RasterThreads() const;
    // Shades every queued draw now.
    void FinishDraws();

    // Headless control and inspection.
    Recorder& GetRecorder();
    FailureInjector& Failures();
    const PipelineState& State() const { return state_.Read(); }
    DrawState Snapshot() const;
    const CursorState& Cursor() const { return cursor_; }
    CooperativeLevel GetCooperativeLevel() const { return level_; }
    void SimulateDeviceLost();
    // A lost device becomes ready for a reset.
    void SimulateDeviceRestorable();
    // Screen position of the window's client area: where windowed presents land
    // on the desktop image.
    void SetWindowOrigin(int32_t x, int32_t y);
    // The picture on the screen (A8R8G8B8, the size of the display mode).
    uint32_t FrontBufferPixel(uint32_t x, uint32_t y) const;
    bool InScene() const { return inScene_; }
    uint64_t PresentCount() const { return presents_; }
    const PresentParameters& GetPresentParameters() const { return params_; }
    uint32_t BehaviorFlags() const { return behavior_; }
    int64_t LiveObjects() const;
    int64_t LiveDefaultPoolObjects() const;

private:
    friend class Factory;
    Device(Ref<Factory> factory, uint32_t adapter, DeviceType type, uint32_t behavior, os::Window* window);
    ~Device() override;

    // Life (Device.cpp).
    // Also refuses a swap chain beyond the texture size caps or the video memory.
    Result CheckPresentParameters(PresentParameters& params) const;
    static uint64_t SwapChainBytes(const PresentParameters& params);
    Result BuildSwapChain(const PresentParameters& params);
    void ResetStates();
    // The state for a change other than a binding of textures, streams,
    // indices or the declaration: it takes a new shading version.
    PipelineState& WriteState();
    void ReleaseBindings();
    void ShowMode();
    Result Log(Call call, Result result, std::initializer_list<uint32_t> args, uint64_t obj = 0,
               uint64_t obj2 = 0);

    // Creation (DeviceResources.cpp).
    Result CheckTexture(CreateKind kind, uint32_t width, uint32_t height, uint32_t depth, uint32_t& levels,
                        uint32_t usage, Format format, Pool pool) const;
    Result CheckSurfaceFormat(uint32_t usage, Format format, MultisampleType multisample,
                              uint32_t quality) const;
    Result CheckProgram(const ShaderCodePtr& code, ShaderStage stage, ShaderTarget& target) const;
    template <class T> Result CreateProgram(const ShaderCodePtr& code, ShaderStage stage, Ref<T>& out);
    Result Admit(CreateKind kind, Pool pool, uint64_t bytes) const;
    const FormatSupport& Formats() const;

    // Copies (DeviceCopy.cpp): through the backend where it holds the source, else on the CPU.
    Result Copy(const Surface& source, const Rect& sr, Surface& dest, const Rect& dr, TextureFilter filter);

    // Draws (DeviceDraw.cpp).
    Result CheckStreams(uint32_t firstVertex, uint32_t vertexCount) const;
    // Also gives the lowest and highest vertex the indices reach.
    Result CheckIndices(int32_t baseVertex, uint32_t startIndex, uint32_t indexCount, int64_t& lowest,
                        int64_t& highest) const;
    Result CheckDrawable(PrimitiveType type, uint32_t primitiveCount) const;
    void RecordDraw(DrawRecord&& record);

    // Rasterisation (DeviceRaster.cpp): hands a validated draw to the queue.
    // `indices` null draws the vertices from `firstVertex` in order; user
    // vertices replace stream 0.
    struct RasterSource
    {
        uint32_t firstVertex = 0;
        uint32_t vertexCount = 0;
        const uint8_t* indices = nullptr;
        const IndexBuffer* indexBuffer = nullptr; // null: user memory
        uint32_t indexOffset = 0;
        uint32_t indexSize = 2;
        int64_t indexBias = 0;
        // The lowest and highest vertex the indices reach, when known.
        bool rangeKnown = false;
        int64_t lowest = 0, highest = 0;
        const void* userVertices = nullptr;
        uint32_t userStride = 0;
        uint64_t userVertexCount = 0;
    };
    void Rasterize(PrimitiveType type, uint32_t primitiveCount, uint32_t elementCount, RasterSource source);
    void ShowInWindow();
    // Keeps the back buffer as the shown picture, at that place on the screen.
    void KeepShownPicture(int32_t x, int32_t y);
    // The screen as the shown picture makes it, A8R8G8B8 rows of the display
    // mode's width `pitch` bytes apart, black where no picture is.
    void ComposeScreen(uint8_t* screen, size_t pitch) const;

    Ref<Factory> factory_;
    uint32_t adapter_;
    uint32_t behavior_;
    Caps caps_;
    PresentParameters params_;
    DisplayMode shownMode_;
    std::shared_ptr<DeviceCore> core_;
    CooperativeLevel level_ = CooperativeLevel::Ok;
    bool inScene_ = false;
    uint64_t presents_ = 0;
    int32_t windowX_ = 0;
    int32_t windowY_ = 0;

    Ref<Surface> backBuffer_;
    Ref<Surface> autoDepth_;
    // The picture presented last, copied from the back buffer where it was
    // drawn (on the backend, which gives it back only when it is read), and
    // where on the screen it landed; null before the first present of a mode.
    Ref<Surface> shown_;
    int32_t shownX_ = 0;
    int32_t shownY_ = 0;

    // Bindings: the references; the state blocks name the same objects by id.
    std::array<Ref<BaseTexture>, kSamplerSlots> textures_;
    std::array<Ref<VertexBuffer>, kMaxStreams> streams_;
    Ref<IndexBuffer> indices_;
    Ref<VertexDeclaration> declaration_;
    Ref<VertexShader> vertexShader_;
    Ref<PixelShader> pixelShader_;
    std::array<Ref<Surface>, kMaxRenderTargets> renderTargets_;
    Ref<Surface> depthStencil_;

    SharedBlock<PipelineState> state_;
    SharedBlock<ConstantRegisters> vsConstants_;
    SharedBlock<ConstantRegisters> psConstants_;
    GammaRamp gamma_;
    CursorState cursor_;
};

} // namespace gfx
