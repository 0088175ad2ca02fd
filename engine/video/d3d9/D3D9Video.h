#pragma once
// The video device over the graphics layer. The object lives from start-up to
// shutdown; the graphics device opens at the first CreateRenderer and is reset
// after a lost device or a new video mode, which the listeners hear about. The
// device keeps every object it makes in its lists, filters redundant state
// changes through caches, and leaves a device that could not be created
// unusable: every later operation then does nothing or answers null.
//
// The fields are the device's state shared with its own objects (textures,
// buffers, surfaces, shaders). Main thread only.
#include "engine/video/krTexture.h"
#include "engine/video/krVideo.h"
#include "engine/video/shaders/krShaderDevice.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Factory.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class D3D9DepthStencilSurface;
class D3D9IndexBuffer;
class D3D9RenderTargetSurface;
class D3D9TextureBase;
class D3D9VertexBuffer;
class D3D9VertexDeclaration;
class krShaderInstance;
struct krDrawPass;
class krShaderParamEntry;

// A state cache entry that matches no real value, so the next set reaches the
// device.
inline constexpr uint32_t kInvalidStateValue = 0xFDFDFDFD;

// The graphics layer's adapters as start-up sees them: adapter 0's desktop is
// the window layer's desktop. Its devices keep no log of their calls.
gfx::Ref<gfx::Factory> CreateGraphicsFactory();

// The CRC of the path's UTF-8 bytes XOR their count: the id of a texture file
// that names none itself.
uint32_t TextureNameHash(const krString& path);

class D3D9Video : public krVideo, public krShaderDevice
{
public:
    explicit D3D9Video(gfx::Ref<gfx::Factory> direct3D);
    ~D3D9Video() override;

    void CreateRenderer(krVideoWindow* window, const int32_t size[2], int32_t backBufferFormat) override;
    void AddListener(krVideoListener* listener) override;
    void RemoveListener(krVideoListener* listener) override;
    void SetRampFactor1(float value) override;
    float GetRampFactor1() const override { return RampFactor1; }
    void SetRampFactor2(float value) override;
    float GetRampFactor2() const override { return RampFactor2; }
    void SetRampFactor3(float value) override;
    float GetRampFactor3() const override { return RampFactor3; }

    krTexture* CreateTexture(const krTextureDesc* desc, uint32_t id) override;
    krTexture* LoadTexture(const krString& fileName) override;
    void UnloadTexture(krTextureImplementation* texture) override;
    krTexture* CreateRenderTarget(const krTextureDesc* desc, int32_t multisampleType,
                                  int32_t multisampleQuality) override;
    krShader* LoadShader(const krString& fileName, const krPropertyTable& defines) override;
    krVertexBuffer* CreateVertexBuffer(int32_t stride, int32_t count, bool dynamic, bool hardware) override;
    krIndexBuffer* CreateIndexBuffer(int32_t indexCount, int32_t vertexCount, bool dynamic,
                                     bool hardware) override;
    krVertexFormat* CreateVertexFormat(const std::vector<krVertexElement>& elements) override;
    krTexture* CreateDepthStencil(const int32_t size[2], int32_t formatCode, bool discard,
                                  krTexture* colourSource, int32_t multisampleType,
                                  int32_t multisampleQuality) override;

    void SetRenderTarget(krTexture* target, int32_t index) override;
    krTexture* GetRenderTarget() const override { return CurrentRenderTarget; }
    void BeginRenderPass(const krRenderPass& pass) override;
    void SetDepthStencil(krTexture* depth, int32_t level) override;
    krTexture* GetDepthStencil() const override { return CurrentDepthStencil; }
    void SetViewport(krShaderParams* parent, const float rect[4], float minZ, float maxZ) override;
    void SetInstanceStreams(int32_t stream, krVertexBuffer* buffer) override;
    void SetIndexBuffer(krIndexBuffer* buffer) override;
    void SetVertexFormat(krVertexFormat* format) override;
    void SetShader(krShader* shader, int32_t passKey, int32_t styleKey) override;
    void SetShaderDetail(int32_t level) override;
    void SetTextureQuality(int32_t level) override;
    void ReloadShaders() override;

    void BeginScene() override;
    void Clear(int32_t flags, const krColor* colour, float depth, int32_t stencil) override;
    void EndScene() override;
    void Present() override;
    int32_t CaptureFrontBuffer(std::vector<uint32_t>& pixels, int32_t* width, int32_t* height) override;
    int32_t CaptureRenderTarget(krTexture* target, void* destination, int32_t byteCount) override;

    void CreateQuery(krOcclusionQuery* query) override;
    void ReleaseQuery(krOcclusionQuery* query) override;
    void BeginQuery(krOcclusionQuery* query, int32_t unused) override;
    void EndQuery(krOcclusionQuery* query, int32_t unused) override;
    void PollQueries(bool flush) override;

    void AddMirror(int32_t n) override;
    void DrawIndexed(int32_t baseVertex, krRange indices, int32_t code) override;
    void DrawIndexedTriangles(int32_t unused, krShader* shader, const krMaterial* material,
                              const krDrawRange& range) override;
    void DrawUserIndexedColoured(const uint32_t* indices, krRange indexRange, const krVertex* positions,
                                 const krColor* colours, krRange vertexRange, int32_t code) override;
    void DrawUserIndexed(const uint32_t* indices, krRange indexRange, const krVertex* positions,
                         krRange vertexRange, const krColor& colour, int32_t code) override;
    void DrawUserColoured(const krVertex* positions, const krColor* colours, krRange range,
                          int32_t code) override;
    void DrawUser(const krVertex* positions, krRange range, const krColor& colour, int32_t code) override;
    void DrawIndexedRange(krRange indices, krRange vertices, int32_t code) override;
    void DrawRange(krRange vertices, int32_t code) override;
    void DrawPoint(const krVertex& position, const krColor& colour) override;
    void DrawLine(const krVertex& from, const krVertex& to, const krColor& colour) override;
    void DrawTriangle(const krVertex& a, const krVertex& b, const krVertex& c,
                      const krColor& colour) override;

    void PrintResourceStats(int32_t mode) override;
    void NotifyListeners(const int32_t size[2]) override;
    void SetWireframe(bool on) override;
    void ShowCursor(bool show) override;
    void SetCursorPosition(const int32_t point[2]) override;
    void SetCursorImage(krTexture* image) override;
    void CopySurface(krTexture* destination, os::Rect destinationRect, krTexture* source,
                     os::Rect sourceRect) override;
    void ResetShaderBindings() override;

    // Through the render-state and texture-stage caches. Every fragment sets
    // dozens of states and nearly all of them hit, so the check is inline.
    void SetRenderState(gfx::RenderState state, uint32_t value) final
    {
        const auto index = size_t(state);
        if (index < RenderStateCache.size())
        {
            if (RenderStateCache[index] == value) return;
            RenderStateCache[index] = value;
        }
        SendRenderState(state, value);
    }
    void SetTextureStageState(int32_t stage, gfx::TextureStageState type, uint32_t value) final
    {
        const auto index = size_t(type);
        if (stage >= 0 && size_t(stage) < TextureStageCache.size() && index < TextureStageCache[0].size())
        {
            uint32_t& cached = TextureStageCache[size_t(stage)][index];
            if (cached == value) return;
            cached = value;
        }
        SendTextureStageState(stage, type, value);
    }
    // Counts the changes of the render-state and texture-stage caches; unique
    // to this device object. While it reads as it did right after a run of
    // cached sets, that run would hit every cache again and may be skipped,
    // provided it sets no state twice.
    uint64_t StateMark() const final { return StateWrites; }
    // Binds a texture to a sampler stage (0 to 15, 257 to 260 for vertex
    // samplers); null unbinds. Every textured fragment binds for every draw.
    void SetTexture(int32_t stage, krTexture* texture) final
    {
        // The stage holds what the texture gave: an animated texture's frame
        // never equals the animation, so its binding is always made again.
        if (stage >= 0 && stage < 16 && texture == BoundTextures[size_t(stage)]) return;
        ChangeTexture(stage, texture ? texture->GetTexture() : nullptr);
    }
    // A dying texture object leaves the stages it is bound to.
    void UnbindTexture(krTexture* texture);
    // A dying texture storage leaves the caches: the id map for a texture with
    // an id, else the list of textures without one.
    void ForgetTexture(D3D9TextureBase* texture);
    void UnregisterRenderTarget(D3D9RenderTargetSurface* surface);
    // The first format near the request that the device takes for the usage
    // and resource type; Unknown when none is.
    gfx::Format PickTextureFormat(uint32_t usage, gfx::ResourceType type, gfx::Format requested);
    // A dying shader leaves the list.
    void RemoveShader(krShaderInstance* shader) final;
    // Dying objects leave their lists; a bound one is unbound first.
    void UnregisterVertexBuffer(D3D9VertexBuffer* buffer);
    void UnregisterIndexBuffer(D3D9IndexBuffer* buffer);
    void UnregisterVertexFormat(D3D9VertexDeclaration* declaration);
    void UnregisterDepthStencil(D3D9DepthStencilSurface* surface);
    // Every stream that holds the buffer, and no other.
    void UnbindStream(D3D9VertexBuffer* buffer);

    // registers: first register and register count; entry: the parameter
    // whose value goes there. Registers beyond the shadow are dropped.
    void SetVertexConstants(const int32_t registers[2], krShaderParamEntry* entry) final;
    void SetPixelConstants(const int32_t registers[2], krShaderParamEntry* entry) final;
    // Uploads what changed since the last flush, one call per shader type.
    // Every fragment flushes; most have nothing to upload.
    void FlushConstants() final
    {
        if (VertexConstants.dirtyLow < VertexConstants.dirtyHigh ||
            PixelConstants.dirtyLow < PixelConstants.dirtyHigh)
            UploadConstants();
    }
    // Cached for the life of the device.
    gfx::Result CheckFormat(uint32_t usage, gfx::ResourceType type, gfx::Format format);
    gfx::Result CheckDepthMatch(gfx::Format colourFormat, gfx::Format depthFormat) const;
    // The first depth format near the request that suits the colour format;
    // Unknown when none does.
    gfx::Format PickDepthStencilFormat(gfx::Format colourFormat, gfx::Format requested);
    // The highest quality the device offers for the type, at most the one asked
    // for; 0 when the device cannot tell.
    uint32_t ClampMultisampleQuality(gfx::Format format, gfx::MultisampleType type, int32_t quality) const;
    // The bound buffers move to system memory for software vertex processing.
    void MakeBoundBuffersSoftware();
    // Null until the first successful CreateRenderer.
    gfx::Device* GetDevice() const final { return Device.Get(); }

    // The rest of what the shaders ask of the device (krShaderDevice).
    const gfx::Caps& GetCaps() const final { return Caps; }
    int32_t PixelProgramModel() const final { return PixelShaderModel; }
    const krString& PixelProgramTarget() const final { return PixelShaderTarget; }
    const krString& VertexProgramTarget() const final { return VertexShaderTarget; }
    bool HasHardwareVertexShaders() const final { return HardwareVertexShaders; }
    bool HasHardwareTransform() const final { return HardwareTransform; }
    void BindVertexShader(gfx::VertexShader* shader) final;
    void BindPixelShader(gfx::PixelShader* shader) final;
    void UseSoftwareVertexProcessing(bool software) final;
    bool Mirrored() const final { return MirrorCount % 2 != 0; }

    struct StreamBinding
    {
        D3D9VertexBuffer* buffer = nullptr;
        int32_t offset = 0; // bytes
        uint32_t frequency = 0;
    };

    // The registers a constant came from: the parameter entry (on the first and
    // last register of a block only) and the hash of its value.
    struct ConstantTag
    {
        const krShaderParamEntry* entry = nullptr;
        uint32_t hash = 0xFFFFFFFF;
    };

    struct ConstantShadow
    {
        std::vector<uint8_t> bytes; // 16 a register
        std::vector<ConstantTag> tags;
        // Registers to upload at the next flush, low to high - 1; empty when
        // low >= high.
        int32_t dirtyLow = 10000000;
        int32_t dirtyHigh = -10000000;
        bool warned = false; // about registers beyond the shadow

        void Resize(uint32_t registers);
        // Every byte 0xFD, every tag empty: the next value always differs.
        void Invalidate();
        // Copies a changed value into the shadow and marks its registers dirty.
        void Update(int32_t first, int32_t count, krShaderParamEntry* entry, krVideoStats& stats,
                    const char* kind);
    };

    struct FormatCheck
    {
        uint32_t usage = 0;
        gfx::ResourceType type = gfx::ResourceType::Surface;
        gfx::Format format = gfx::Format::Unknown;
        gfx::Result result = gfx::Result::Ok;
    };

    gfx::Ref<gfx::Factory> Direct3D;
    krVideoWindow* Window = nullptr; // the one CreateRenderer was given
    float RampFactor1 = 0.0f;        // black level
    float RampFactor2 = 0.0f;        // fraction clipped at each end
    float RampFactor3 = 1.0f;        // kept, not used by the ramp
    gfx::GammaRamp GammaRamp;
    gfx::Ref<gfx::Device> Device;
    gfx::DisplayMode DisplayMode; // adapter 0's, the adapter format of every check
    gfx::Caps Caps;
    // The device's own surfaces; no reference is held, they live with the device.
    gfx::Surface* DefaultColorSurface = nullptr;
    gfx::Format DefaultColorFormat = gfx::Format::Unknown;
    gfx::Surface* DefaultDepthSurface = nullptr;
    gfx::Format DefaultDepthFormat = gfx::Format::Unknown;
    // The presentation template that every creation and reset copies.
    gfx::PresentParameters PresentParameters;

    std::vector<StreamBinding> Streams; // by stream number
    D3D9IndexBuffer* BoundIndexBuffer = nullptr;
    D3D9VertexDeclaration* BoundDeclaration = nullptr;
    int32_t TextureQuality = 0;
    krShader* CurrentShader = nullptr;
    int32_t CurrentPassKey = 0;
    int32_t CurrentTechnique = 0;
    krTexture* CurrentRenderTarget = nullptr; // null: the back buffer
    krTexture* CurrentDepthStencil = nullptr; // null: the device's depth buffer
    // The programs last bound; null after a reset.
    gfx::VertexShader* BoundVertexShader = nullptr;
    gfx::PixelShader* BoundPixelShader = nullptr;
    // 1 on, 0 off, kInvalidStateValue before the first vertex program.
    uint32_t SoftwareProcessingState = kInvalidStateValue;
    krString PixelShaderTarget;
    krString VertexShaderTarget;
    bool DeviceCreated = false;
    bool StreamOffsets = false;

    // What the device made, in creation order where a list.
    std::map<uint32_t, D3D9TextureBase*> TexturesById;
    std::vector<D3D9TextureBase*> Textures;
    std::map<krString, krTextureImplementation*, krStringLess> TexturesByName;
    std::vector<D3D9VertexBuffer*> VertexBuffers;
    std::vector<D3D9IndexBuffer*> IndexBuffers;
    std::vector<D3D9VertexDeclaration*> VertexDeclarations;
    std::vector<krShaderInstance*> Shaders;
    std::vector<D3D9DepthStencilSurface*> DepthStencils;
    std::vector<D3D9RenderTargetSurface*> RenderTargets;
    std::vector<krOcclusionQuery*> Queries;
    std::vector<gfx::Ref<gfx::Query>> SpareQueries;
    std::vector<krVideoListener*> Listeners; // in registration order

    ConstantShadow VertexConstants;
    ConstantShadow PixelConstants;
    std::vector<FormatCheck> FormatSupportCache;
    std::array<krTexture*, 16> BoundTextures{};
    // One past the highest render state that fragments set.
    std::array<uint32_t, 210> RenderStateCache{};
    std::array<std::array<uint32_t, gfx::kSamplerStateLimit>, 16> SamplerStateCache{};
    std::array<std::array<uint32_t, 32>, 8> TextureStageCache{};
    uint32_t CachedDeviceValue = kInvalidStateValue;
    uint64_t StateWrites; // see StateMark

    // The sampler LOD bias of every texture binding, from "LODBias" each frame.
    float LodBias = -1.5f;
    int32_t SceneDepth = 0; // 0 between frames
    int32_t MirrorCount = 0;
    int32_t ShaderDetail = 0;
    krVertexFormat* LineVertexFormat = nullptr;
    // The debug draws' shader, "krLine.KRS".
    krShader* LineShader = nullptr;

private:
    // FlushConstants' uploads.
    void UploadConstants();
    // The device calls behind the state caches, for the states that changed.
    void SendRenderState(gfx::RenderState state, uint32_t value);
    void SendTextureStageState(int32_t stage, gfx::TextureStageState type, uint32_t value);
    // CreateRenderer's paths.
    void ChooseBackBuffer(krVideoWindow* window, const int32_t size[2], int32_t backBufferFormat,
                          gfx::PresentParameters& params);
    void CreateDevice(const gfx::PresentParameters& params);
    void ReadAdapter();
    uint32_t ChooseVertexProcessing();
    bool OpenDevice(gfx::PresentParameters& params, uint32_t vertexProcessing);
    void ChooseShaderTargets();
    void ReadCapabilities();
    void AddShaderDefines();
    void LoadLineObjects();
    void ResetDevice(gfx::PresentParameters& params);
    void UnbindForReset();
    void ReleaseDeviceObjects();
    void ForgetTextures();
    void RecreateDeviceObjects();
    void ReapplyGammaRamp();
    void FinishCreation();
    // Around a reset: every registered query loses its device query and the
    // spare pool empties; afterwards each gets a new one.
    void ReleaseQueryObjects();
    void RecreateQueryObjects();
    // At the end: every query is released and unregistered.
    void ForgetQueries();
    void EnumerateDisplayModes();
    void InvalidateStateCaches();

    bool FormatAccepted(uint32_t usage, gfx::ResourceType type, gfx::Format format) const;
    void SetSamplerState(int32_t stage, gfx::SamplerState state, uint32_t value);
    // SetTexture's binding of a texture (a frame, not an animation) that is not bound yet.
    void ChangeTexture(int32_t stage, krTexture* texture);
    // The draws' walk over the current shader's passes.
    krDrawPass ValidatePasses();
    void ApplyPass(const krDrawPass& draw, int32_t pass, int32_t vertices, uint32_t primitives);
    // Where stream 0's data starts, in vertices, when the device was not told.
    int32_t Stream0Offset() const;
    void DrawFromMemory(const krVertex* positions, const krColor* colours, const krColor& colour,
                        krRange range, const uint32_t* indices, krRange indexRange, int32_t code);
    void TellListenersLost();
    void TellListenersReset();
    void BuildGammaRamp();
    void UploadGammaRamp();

    gfx::DeviceType deviceType_ = gfx::DeviceType::Hal;
    // The query PollQueries is at and where it stops; -1 when not polling.
    int64_t pollIndex_ = -1;
    int64_t pollEnd_ = -1;
    std::unique_ptr<krShader> unlistedLineShader_; // a line shader without a description
};
