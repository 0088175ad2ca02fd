// A decal container over the video device: its texture, the later one of two
// replacing the earlier, reaches its shader as "DecalTexture" when it enters
// the scene; one without a shader binds nothing.
#include "engine/video/shaders/krShaderParamEntry.h"
#include "game/fx/particles/krDecalContainer.h"
#include "game/fx/particles/krParticleEffectParts.h"
#include "tests/game/fx/mesh/krFileContainerRig.h"

#include <gtest/gtest.h>

namespace
{
TEST(krDecalDeviceTest, TheTextureIsBoundToTheShaderAsDecalTextureOnEntering)
{
    FileContainerRig rig;
    RegisterParticleEffectParts();
    krEffectSystem* global = rig.Global(
        "<DecalContainer Name='Marks' Texture='Textures\\FX\\Spark1.KRT' texture='Textures\\FX\\Spark2.KRT'"
        " Shader='Shaders\\FX\\Glow.KRS'/>"
        "<DecalContainer Name='Plain' Texture='Textures\\FX\\Spark3.KRT'/>");
    auto* marks = static_cast<krDecalContainer*>(global->PermanentPartOf(0));
    ASSERT_NE(marks->texture.Get(), nullptr);
    EXPECT_TRUE(marks->texture.Get()->GetName().EqualsW(u"Textures\\FX\\Spark2.KRT"));
    EXPECT_EQ(rig.video->TexturesByName.size(), 2u) << "the first texture was released";
    ASSERT_NE(marks->shader, nullptr);
    EXPECT_EQ(marks->shader->GetParent(), &marks->params);
    krShaderParamEntry* bound = nullptr;
    ASSERT_TRUE(marks->shader->FindById(krShaderParams::IdOf(krString(u"DecalTexture")), &bound));
    EXPECT_EQ(bound->GetTexture(), marks->texture.Get());
    auto* plain = static_cast<krDecalContainer*>(global->PermanentPartOf(1));
    EXPECT_EQ(plain->shader, nullptr);

    rig.DeleteContainers(*global);
    EXPECT_TRUE(rig.video->TexturesByName.empty());
}
} // namespace
