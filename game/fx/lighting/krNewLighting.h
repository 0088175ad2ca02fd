#pragma once
// The deferred lighting renderer of a loaded world: one per world, made with
// the world's other renderers when the world has a video device and added to
// the game scene as an entity. Each player camera's krRender messages make it
// gather the lights (group 0), draw the whole lit frame through the world's
// shader styles (group 1) and keep the camera's matrices for the next frame's
// motion (group 30). It keeps the scene's lights in a list as they come and
// go, and a stack of view settings whose top governs the frame. Main thread
// only.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krWeakHandle.h"
#include "engine/core/config/krProperty.h"
#include "engine/core/math/krColor.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/core/scene/krSceneListener.h"
#include "engine/video/krVideoListener.h"
#include "game/base/krRunningGame.h"
#include "game/fx/lighting/krLightGeometry.h"
#include "game/fx/lighting/krViewSettings.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class krFastLight;
class krIndexBuffer;
class krString;
class krPostRenderer;
class krScene;
class krShader;
class krShaderParams;
class krTexture;
class krVertexBuffer;
class krVertexFormat;
class krVideo;
class krWorldScene;

class krNewLighting : public krMessageReceiver, public krWeakTarget<krNewLighting>
{
    KR_CLASS(krNewLighting, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krNewLighting>& messages)
    {
        messages.Handle<krUpdate, &krNewLighting::OnUpdate>();
        messages.Handle<krRender, &krNewLighting::Render>();
    }

    // The light shaders of each variant: 0 with normals from the geometry
    // (the opaque pass), 1 normals from the targets, 2 the alpha layer.
    static constexpr int32_t kVariants = 3;
    enum LightShader
    {
        DirectionalPlain,
        DirectionalShadow,
        DirectionalDynamicShadow,
        OmniShader,
        SpotShader,
        kLightShaders
    };

    // The world's parameter block is the parent of every light shader; the
    // lights of scene are listed (those present now at once). Without a video
    // device nothing is loaded and nothing is drawn. Shadows follow the view
    // of that game's first player.
    explicit krNewLighting(krRunningGame& game, krWorldScene* world = nullptr, krScene* scene = nullptr);
    ~krNewLighting() override;
    krNewLighting(const krNewLighting&) = delete;
    krNewLighting& operator=(const krNewLighting&) = delete;
    krRunningGame& Game() const { return game_; }

    void Update() {}
    void OnUpdate(const krUpdateData&) { Update(); }
    void Render(const krRenderContext& render) { RenderDeferred(render); }
    void RenderDeferred(const krRenderContext& render);

    // The variable listener of the five video options ("VideoMode",
    // "PixelScale", "AlphaScale", "MotionBlur", "PostFX"): keeps the bottom
    // view record in step with them. Always true.
    bool OnVideoOptionChanged(const krString& name, const krString& value);
    // The next main frame saves the lit picture as the first free
    // "Shot%ls%d.png".
    void RequestScreenshot() { screenshotRequested = true; }
    bool IsScreenshotRequested() const { return screenshotRequested; }
    // The picture's tint, red, green, blue, alpha; the car sets it each frame.
    void SetOverlayColor(float red, float green, float blue, float alpha);
    const krColor& GetOverlayColor() const { return overlayColor; }
    const std::vector<krFastLight*>& GetLights() const { return lightList; }

    // The pushed record may be changed until it is popped; the bottom record
    // (the video options) is never popped.
    krViewSettings& PushViewSettings(const krViewSettings& settings);
    void PopViewSettings();
    const krViewSettings& GetViewSettings() const { return viewSettings.back(); }
    krViewSettings& GetViewSettings() { return viewSettings.back(); }
    size_t GetViewSettingsDepth() const { return viewSettings.size(); }

    // The bloom's blur shaders (x, then y) and its final shader, each loaded
    // without definitions under the sprite renderer; those loaded before go.
    void SetBloomShaders(const krString& blurX, const krString& blurY, const krString& final);

    void AddPostRenderer(krPostRenderer* renderer);
    void RemovePostRenderer(krPostRenderer* renderer);
    const std::vector<krPostRenderer*>& GetPostRenderers() const { return postRenderers; }

    krShader* GetLightShader(int32_t variant, int32_t which) const
    {
        return lightShaders[size_t(variant)][size_t(which)].get();
    }
    krShader* GetMotionBlurShader() const { return motionBlurShader.get(); }
    krShader* GetDownsampleShader() const { return downsampleShader.get(); }
    krShader* GetOverlayShader() const { return overlayShader.get(); }
    krShader* GetBloomShaderX() const { return bloomShaderX.get(); }
    krShader* GetBloomShaderY() const { return bloomShaderY.get(); }
    krShader* GetBloomFinalShader() const { return bloomFinalShader.get(); }
    krVertexBuffer* GetVertexBuffer() const { return vertexBuffer.get(); }
    krIndexBuffer* GetIndexBuffer() const { return indexBuffer.get(); }
    const krLightShape& GetQuad() const { return quad; }
    const krLightShape& GetSphere() const { return sphere; }
    krTexture* GetVelocityHistory(int32_t slot) const { return velocityHistory[size_t(slot)]; }
    int32_t GetFrameCounter() const { return frameCounter; }
    const krColor& GetGrassAmbient() const { return grassAmbient; }

    // The bloom's blur rounds are held to this many, whatever a mission asks.
    static constexpr int32_t kMaxBloomRepeat = 16;
    // The bloom of the lit picture source, drawn back into it (nothing before
    // the lighting settings gave the bloom its shaders).
    void RenderBloom(const krCamera* camera, krTexture* source, int32_t width, int32_t height);

    // The lighting settings' values; fog, bloom and repeats start at the
    // lighting settings trigger's defaults.
    krColor ambientColor = krColor::White;
    float fogNear = 1000.0f;
    float fogFar = 10000.0f;
    krColor lerpFogColor = krColor::White;
    float bloomStart = 0.1f;
    float bloomEnd = 1.5f;
    int32_t bloomRepeatX = 1;
    int32_t bloomRepeatY = 1;
    krColor bloomColor = krColor::White;
    // Colour times intensity, then the power.
    krColor worldReflection = krColor::White;
    krColor carReflection = krColor::White;
    bool lightingSettingsApplied = false;

private:
    // The light list: the scene's krFastLight entities in the order they came.
    class LightListener : public krSceneListener
    {
    public:
        explicit LightListener(krNewLighting& owner) : owner_(owner) {}
        void OnEntityAdded(krMessageReceiver* entity) override;
        void OnEntityDetached(krMessageReceiver* entity) override;
        void OnEntityRemoved(krMessageReceiver* entity) override;
        void Reset() override;

    private:
        krNewLighting& owner_;
    };
    class DeviceListener : public krVideoListener
    {
    public:
        explicit DeviceListener(krNewLighting& owner) : owner_(owner) {}
        void OnDeviceLost(krVideo*) override { owner_.OnDeviceChange(true); }
        void OnDeviceReset(krVideo*) override { owner_.OnDeviceChange(false); }

    private:
        krNewLighting& owner_;
    };

    class OptionListener : public krPropertyListener
    {
    public:
        explicit OptionListener(krNewLighting& owner) : owner_(owner) {}
        bool OnPropertyChanged(const krString& name, const krString& value) override
        {
            return owner_.OnVideoOptionChanged(name, value);
        }

    private:
        krNewLighting& owner_;
    };

    struct FrameTargets;

    void AttachVideoOptions();
    void DetachVideoOptions();

    void LoadLightShaders();
    void AddWorldParams();
    void CreateGeometry();
    void LoadPostShaders();
    // giveBack: the pool still holds what the history took (before the device
    // lets go of its resources); after, the pool was emptied.
    void OnDeviceChange(bool giveBack);

    void Gather();
    void StoreCamera(const krCamera& camera);
    void RenderFrame(const krRenderContext& render);
    bool AcquireFrameTargets(const krViewSettings& view, FrameTargets& sizes);
    void ReleaseFrameTargets(const krViewSettings& view);
    void SetFrameParameters();
    void BindGeometryTargets(const krViewSettings& view);
    void DrawGeometryGroups(const krRenderContext& render, const krViewSettings& view);
    void DrawAlphaLayer(const krRenderContext& render, const FrameTargets& sizes);
    void DrawMotionBlur(const FrameTargets& sizes);
    void DrawOverlay(const krRenderContext& render, int32_t width, int32_t height);
    void SaveScreenshot();
    void CopyToOutput(const krRenderContext& render, const krViewSettings& view, const FrameTargets& sizes);
    void SetInvRes(float width, float height);
    // Sends groups first..end-1 of the style to the world's render list.
    void SendPasses(const krRenderContext& render, int32_t first, int32_t end, int32_t style);
    // A skipped frame gives back the velocity target it took.
    void DropNewVelocity();
    void DrawLights(const krRenderContext& render, int32_t variant);
    void DrawLight(krFastLight& light, const krCamera& camera, int32_t variant);
    // An omni or spot light whose sphere holds the camera.
    void DrawAroundCamera(const krFastLight& light, const krCamera& camera, krShader* shader);
    void SetShadowInputs(const krFastLight& light, const krCamera& camera);
    void DrawShape(krShader* shader, int32_t style, const krLightShape& shape);
    void BindGeometry();

    krRunningGame& game_;
    // The configuration its video options listen to, left when it goes.
    krPropertyTable& settings_;
    krWorldScene* world = nullptr;
    krShaderParams* worldParams = nullptr;
    krVideo* video = nullptr;
    LightListener lightListener_{*this};
    DeviceListener deviceListener_{*this};
    OptionListener optionListener_{*this};
    // The texts of "PixelScale" and "AlphaScale" last refused, so that each
    // refusal is said once however many options read it again.
    krString refusedScales_[2];

    krTexture* rt0 = nullptr;
    krTexture* rt1 = nullptr;
    krTexture* rt2 = nullptr;
    krTexture* depthTexture = nullptr;
    krTexture* alphaColor = nullptr;
    krTexture* alphaNormal = nullptr;
    krTexture* alphaDepth = nullptr;

    std::unique_ptr<krVertexBuffer> vertexBuffer;
    std::unique_ptr<krIndexBuffer> indexBuffer;
    std::unique_ptr<krVertexFormat> vertexFormat;
    krLightShape quad;
    krLightShape sphere;

    struct Styles
    {
        int32_t renderWorld, renderWorldNoMotion, renderWorldPostLight, renderWorldPreAlpha,
            renderWorldPostAlpha, renderWorldAlpha, renderWorldAlphaNoLight, renderLight,
            renderLightFullscreen, renderLightInside;
    } styles{};
    struct WorldIds
    {
        uint32_t invViewProj, invProj, invRes, rt0, rt1, rt2, rt3, ds, alphaRT, alphaDS, ambient,
            grassAmbient, prevViewProj, lights, shadows, shadowTex[3], fogNear, invFogRange, lerpFogColor,
            worldReflectionMult, carReflectionMult, worldReflectionPower, carReflectionPower, world,
            bloomStart, invBloomRange;
    } ids{};
    krColor grassAmbient = krColor::White;
    krMatrix34 prevView = krMatrix34::Identity;
    krMatrix44 prevProj = krMatrix44::Identity;
    bool screenshotRequested = false;
    std::vector<krFastLight*> lightList;

    std::unique_ptr<krShader> motionBlurShader;
    uint32_t renderTexId = 0, motionTexIds[2] = {};
    std::array<krTexture*, 2> velocityHistory{};
    int32_t frameCounter = 0;
    std::unique_ptr<krShader> downsampleShader;
    std::unique_ptr<krShader> bloomShaderX;
    std::unique_ptr<krShader> bloomShaderY;
    std::unique_ptr<krShader> bloomFinalShader;
    std::unique_ptr<krTexture> overlayMaskTexture;
    std::unique_ptr<krShader> overlayShader;
    uint32_t overlayTexId = 0;
    krColor overlayColor = krColor::White;

    std::vector<krViewSettings> viewSettings;
    std::unique_ptr<krShader> lightShaders[kVariants][kLightShaders];
    std::array<krTexture*, 3> shadowTextures{};
    std::vector<krPostRenderer*> postRenderers;

    // What the borrowed parameters point at while a frame is drawn.
    struct FrameValues
    {
        float invRes[2] = {};
        float invTexSize[2] = {};
        float invFogRange = 0.0f;
        float worldReflectionPower = 0.0f;
        float carReflectionPower = 0.0f;
        krMatrix44 prevViewProj;
        krMatrix44 invProj;
        krMatrix44 invViewProj;
        krMatrix34 volume;
        float lights[32] = {};
        float shadows[52] = {};
    } values_;
    krLightGeometry geometry_;
};
