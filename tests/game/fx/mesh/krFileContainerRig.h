#pragma once
// The file-container tests' rig: the engine's video device opened over the
// headless graphics layer, three small textures "Textures\FX\Spark1.KRT" to
// "Spark3.KRT" written by the project's texture writer, the test shader
// programs, "Shaders\FX\Glow.KRS" that compiles and "Torn.KRS" that does not,
// and the texture and shader container rows filled.
#include "engine/core/io/krResourceFactory.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/textures/krTextureLoader.h"
#include "game/fx/mesh/krFileContainerParts.h"
#include "tests/engine/video/shaders/krShaderTestPrograms.h"
#include "tests/game/fx/core/krEffectTestRig.h"
#include "tests/support/krVideoTestRig.h"
#include "tools/krt/KrtWriter.h"

#include <string>

inline std::string FileContainerTexture(uint32_t colour)
{
    krt::File file;
    file.frames.push_back(krt::MakeFrame(krt::DrawPattern(4, 4, 2, colour, 0xFF000000u), 0, 0));
    const std::vector<uint8_t> bytes = krt::Write(file);
    return {bytes.begin(), bytes.end()};
}

// The engine's video device, opened, for as long as the object lives.
struct FileContainerDevice
{
    FileContainerDevice()
    {
        auto device = MakeTestVideo();
        video = device.get();
        CreateTestRenderer(*device, window, 64, 48);
        krEngine::Global().Init(std::move(device), nullptr, nullptr);
        RegisterTextureLoaders();
    }
    ~FileContainerDevice() { krEngine::Global().ReleaseDevices(); }

    TestVideoWindow window;
    D3D9Video* video = nullptr;
};

// The device is the first base, so it goes after the scene and its containers.
struct FileContainerRig : FileContainerDevice, EffectRig
{
    FileContainerRig()
    {
        RegisterTextureAndShaderContainers();
        for (uint32_t i = 1; i <= 3; ++i)
            files.Put(u"Textures\\FX\\Spark" + std::u16string(1, char16_t(u'0' + i)) + u".KRT",
                      FileContainerTexture(0xFF000000u | i));
        ShaderFactory.AddFolder(krString(u"Shaders"));
        files.Put(u"Shaders\\Test.vsh", kTestVertexProgram);
        files.Put(u"Shaders\\Test.psh", kTestPixelProgram);
        files.Put(u"Shaders\\FX\\Glow.KRS", TestShaderText(1));
        files.Put(u"Shaders\\FX\\Torn.KRS", "<Shader><Style");
    }
    ~FileContainerRig() { ShaderFactory.RemoveFolder(krString(u"Shaders")); }

    krEffectSystem* Global(const std::string& containers)
    {
        Put("Misc\\Global.xml", "<FX>" + containers + "</FX>");
        return Spawn("Misc\\Global.xml", {}, false);
    }
};
