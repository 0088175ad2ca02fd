// A street lamp drawn by the deferred renderer on the OpenGL backend (llvmpipe
// without a GPU): the plug-in placed over a ground quad of the world material
// puts its spot light into the scene, shining down, and its glow into a
// particle container drawn with the demo's particle shader; the picture
// matches its golden image.
#include "engine/core/config/krPropertyTable.h"
#include "game/fx/environment/krLightPlugin.h"
#include "game/fx/particles/krParticleContainer.h"
#include "tests/game/fx/lighting/krLitPixelsScene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Red channel of the picture at (x, y).
uint32_t StreetLampRed(const std::vector<uint32_t>& shown, int32_t x, int32_t y)
{
    return (shown[size_t(y * kLitPixelsSize[0] + x)] >> 16) & 0xFFu;
}
} // namespace

TEST(krStreetLampPixels, TheLampsGlowAndItsLightOnAGroundQuad)
{
    // The ground alone: a quad as thin as the mesh writer's boxes allow.
    LitPixelsScene scene({{{0, -0.05f, 0}, {60, 0.05f, 60}}});
    ASSERT_TRUE(scene.loaded);
    for (const char* name : {"krParticle.KRS", "krParticle_V.vsh", "krEffectPuff_P.psh"})
        scene.rig.mount.files.Put(u"Shaders\\" + std::u16string(name, name + std::strlen(name)),
                                  ReadRepositoryShaderFile(name));
    // The container and its shader go before the device.
    auto glows = std::make_unique<krParticleContainer>(scene.rig.game);
    glows->SetParent(&scene.rig.owner.world->params);
    krXmlParseContext reading(*glows);
    const char* attributes[] = {"Name", "LampGlow", "MaxParticles", "8", "Shader", "krParticle.KRS", nullptr};
    glows->OnStartElement(reading, "ParticleContainer", attributes);
    scene.rig.owner.scene.AddBorrowedEntity(*glows);
    scene.rig.owner.scene.FlushPendingAdds();

    krPropertyTable keys;
    for (const auto& [key, value] : {std::pair{u"Container", u"LampGlow"},
                                     {u"PosY", u"6"},
                                     {u"SizeX", u"1.5"},
                                     {u"SizeY", u"1.5"},
                                     {u"ColorR", u"1"},
                                     {u"ColorG", u"0.8"},
                                     {u"ColorB", u"0.5"},
                                     {u"ColorA", u"1"},
                                     {u"LightType", u"Spot"},
                                     {u"ZNear", u"1"},
                                     {u"ZFar", u"30"},
                                     {u"InnerAngle", u"60"},
                                     {u"OuterAngle", u"100"}})
        keys.Set(krString(key), krString(value));
    krLightPlugin lamp(scene.rig.game);
    lamp.ReadParameters(keys);
    ASSERT_NE(lamp.GetContainer(), nullptr);
    krMatrix34 at = krMatrix34::Identity;
    at.m[2][3] = -5.0f;
    lamp.Place(nullptr, &at);
    // This game has no scene of its own for the light: the world's borrows it.
    krPluginLight* light = lamp.GetLight(0);
    ASSERT_NE(light, nullptr);
    if (!light->GetOwnerScene()) scene.rig.owner.scene.AddBorrowedEntity(*light);
    ASSERT_TRUE(light->IsActive());

    const gfx::Surface& frame = scene.Draw({0.05f, 0.05f, 0.08f, 1.0f});
    const std::vector<uint32_t> shown = SurfacePixels(frame);
    // Under the lamp the ground is lit warm; far to the side it keeps the ambient.
    const int32_t below[2] = {80, 58}, side[2] = {40, 60}, glow[2] = {80, 40};
    EXPECT_GT(StreetLampRed(shown, below[0], below[1]), 0x80u);
    EXPECT_LT(StreetLampRed(shown, side[0], side[1]), 0x20u);
    // The glow hangs over the lit patch, where nothing else is drawn.
    EXPECT_GT(StreetLampRed(shown, glow[0], glow[1]), 0x60u);
    EXPECT_EQ(CompareWithGolden(frame, "tests/game/fx/environment/golden/StreetLamp.png", 3), "");
}
