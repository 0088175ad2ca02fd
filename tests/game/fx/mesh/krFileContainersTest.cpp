// Texture and shader containers hold what they loaded, counted by the video
// device over the headless graphics layer, until they go.
#include "engine/core/config/krResourceFactory.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/textures/krTextureLoader.h"
#include "game/fx/mesh/krFileContainerParts.h"
#include "game/fx/mesh/krShaderContainer.h"
#include "game/fx/mesh/krTextureContainer.h"
#include "tests/engine/video/shaders/krShaderTestPrograms.h"
#include "tests/game/fx/core/krEffectTestRig.h"
#include "tests/support/krVideoTestRig.h"
#include "tools/krt/KrtWriter.h"

#include <gtest/gtest.h>

namespace
{
std::string FileContainerTexture(uint32_t colour)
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
} // namespace

TEST(krTextureContainer, HoldsOneReferenceToEachListedTextureUntilItGoes)
{
    FileContainerRig rig;
    krEffectSystem* global =
        rig.Global("<TextureContainer Name='Sparks' FileName='Textures\\FX\\Spark*.KRT'/>"
                   "<TextureContainer Name='Bare'/>"
                   "<TextureContainer Name='Gone' FileName='Textures\\FX\\None*.KRT'/>"
                   "<TextureContainer Name='Up' FileName='..\\Textures\\*.KRT'/>");
    const auto& sparks = static_cast<krTextureContainer*>(global->permanentParts.at(0).part)->GetTextures();
    ASSERT_EQ(sparks.size(), 3u);
    EXPECT_TRUE(sparks[0].Get()->GetName().EqualsW(u"Textures\\FX\\Spark1.KRT"));
    EXPECT_TRUE(sparks[2].Get()->GetName().EqualsW(u"Textures\\FX\\Spark3.KRT"));
    EXPECT_EQ(rig.video->TexturesByName.size(), 3u);
    EXPECT_TRUE(static_cast<krTextureContainer*>(global->permanentParts.at(1).part)->GetTextures().empty());
    EXPECT_EQ(rig.console.Count(u"Textures\\FX\\None*.KRT not found"), 1);
    EXPECT_EQ(rig.console.Count(u"TextureContainer ..\\Textures\\*.KRT is not a data file name"), 1);
    EXPECT_NE(krTextureContainer::Find(krString(u"sparks")), nullptr);

    rig.DeleteContainers(*global);
    EXPECT_TRUE(rig.video->TexturesByName.empty());
    EXPECT_EQ(krTextureContainer::Find(krString(u"Sparks")), nullptr);
}

TEST(krShaderContainer, OwnsEveryShaderItCreatedAlsoOneThatDidNotLoadUntilItGoes)
{
    FileContainerRig rig;
    const size_t before = rig.video->Shaders.size();
    krEffectSystem* global = rig.Global("<ShaderContainer Name='Glows' FileName='Shaders\\FX\\*.KRS'/>");
    const auto& shaders = static_cast<krShaderContainer*>(global->permanentParts.at(0).part)->GetShaders();
    ASSERT_EQ(shaders.size(), 2u);
    EXPECT_TRUE(shaders[0]->GetName().EqualsW(u"Shaders\\FX\\Glow.KRS"));
    EXPECT_TRUE(shaders[1]->GetName().EqualsW(u"Shaders\\FX\\Torn.KRS")) << "kept though it did not compile";
    EXPECT_EQ(rig.video->Shaders.size(), before + 2);
    EXPECT_NE(krShaderContainer::Find(krString(u"GLOWS")), nullptr);

    rig.DeleteContainers(*global);
    EXPECT_EQ(rig.video->Shaders.size(), before);
}
