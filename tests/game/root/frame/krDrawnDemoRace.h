#pragma once
// The demo race drawn as the program draws it, windowless: the demo's built
// data (shaders, textures, lit meshes) mounted behind the test's own files,
// and a game context's engine given a device of the OpenGL backend (llvmpipe
// without a GPU) at a render size, so the world scene makes its deferred
// lighting at set-up. Header-only, for the golden frame and the benchmark.
#include "engine/app/lua/krLuaHost.h"
#include "engine/core/io/krFolderFileSystem.h"
#include "engine/core/io/krResourceFactory.h"
#include "engine/runtime/krEngine.h"
#include "game/forcefields/krFieldEffectParts.h"
#include "game/fx/mesh/krFileContainerParts.h"
#include "game/fx/mesh/krMeshEffectParts.h"
#include "game/fx/particles/krParticleEffectParts.h"
#include "game/hud/krHudScriptFunctions.h"
#include "game/hud/krHudScriptType.h"
#include "game/hud/krHudWorldMakers.h"
#include "game/hud/krRacingHudFunctions.h"
#include "game/root/layer/krGameLayer.h"
#include "tests/support/krGameWorldMakers.h"
#include "tests/support/krSourceRoot.h"
#include "tests/support/krVideoTestRig.h"

#include <memory>
#include <vector>

namespace drawndemo
{

// The effect components the program registers at start-up, once, for the
// crate's smoke and sparks and the cars' lights.
inline void RegisterDrawnEffectParts()
{
    static const bool registered = (RegisterParticleEffectParts(), RegisterTextureAndShaderContainers(),
                                    RegisterMeshEffectParts(), RegisterFieldEffectParts(), true);
    (void)registered;
}

// The HUD as the program makes it for the demo's HUD script: the world's HUD
// and map, createhud and the racing HUD's menu functions.
inline void RegisterRaceHud(krLuaHost& host)
{
    RegisterHudWorldMakers();
    RegisterRacingHudFunctions();
    RegisterHudType(host);
    RegisterHudScriptFunctions(host);
}

// The folders the program's start-up gives the factories, for the demo's files.
struct FactoryFolders
{
    ResourceFactory& factory;
    std::vector<const char16_t*> folders;
};

class DemoDataFolders
{
public:
    DemoDataFolders() : mount_(krString::FromUtf8(krBuildPath("demo/stage/").c_str()))
    {
        RegisterDrawnEffectParts();
        krFileSystem::MountLast(&mount_);
        for (const FactoryFolders& kind : Kinds())
            for (const char16_t* folder : kind.folders)
                kind.factory.AddFolder(krString(folder));
    }
    ~DemoDataFolders()
    {
        for (const FactoryFolders& kind : Kinds())
            for (const char16_t* folder : kind.folders)
                kind.factory.RemoveFolder(krString(folder));
    }
    DemoDataFolders(const DemoDataFolders&) = delete;
    DemoDataFolders& operator=(const DemoDataFolders&) = delete;

private:
    static const std::vector<FactoryFolders>& Kinds()
    {
        static const std::vector<FactoryFolders> kinds = {
            {TextureFactory, {u"Textures"}},
            {ShaderFactory, {u"Shaders", u"Shaders\\Sprite", u"Shaders\\Utils"}},
            {ModelFactory, {u"Models"}},
        };
        return kinds;
    }

    krFolderFS mount_;
};

// The program's engine given an OpenGL device of that size on a window of
// its own while the object lives: the renderers draw with the global engine's
// device, so the race's game context must run on that engine.
class GlobalGlVideo
{
public:
    GlobalGlVideo(int32_t width, int32_t height)
    {
        GlobalShaderDefines().clear();
        // As the program makes it: the texture loaders registered, the backend "gl".
        std::unique_ptr<krVideo> device = krVideo::Create();
        video = static_cast<D3D9Video*>(device.get());
        onGl = bool(video->Direct3D->BackendMaker());
        CreateTestRenderer(*video, window_, width, height);
        krEngine::Global().Init(std::move(device), nullptr, nullptr);
        krEngine::Global().Start();
    }
    ~GlobalGlVideo() { krEngine::Global().ReleaseDevices(); }
    GlobalGlVideo(const GlobalGlVideo&) = delete;
    GlobalGlVideo& operator=(const GlobalGlVideo&) = delete;

    D3D9Video* video = nullptr;
    // Whether the device draws on OpenGL (no context leaves it on the CPU).
    bool onGl = false;

private:
    TestVideoWindow window_;
};

// One frame drawn as the engine's frame draws it, without its frame counter
// and random number, so drawing changes nothing the race does.
inline void DrawFrame(krVideo& video, krGameLayer& layer)
{
    video.Present();
    video.BeginScene();
    layer.Render();
    video.EndScene();
}

} // namespace drawndemo
