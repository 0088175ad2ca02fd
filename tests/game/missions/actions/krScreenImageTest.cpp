/*
 * Drives a screen-image action node with the trigger, update, reset, pre-cache and render messages
 * that ImageRig sends. The tests check its fade curve, when it fires its links, the menu it puts
 * on a test HUD, the quad it draws and the records it loads and saves. The opacity cases show the
 * default timeline: a 0.5 s fade-in, a hold that ends at 10000.5 s and a fade-out that ends at
 * 10001.0 s. Each test builds its own rig, so no node state carries from one test to the next.
 */
#include "game/missions/actions/krScreenImage.h"
#include "engine/menu/krMenuFile.h"
#include "tests/game/missions/actions/krScreenNodeCanvas.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krMenuTestVideo.h"
#include "tests/support/krSpriteTestKit.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/mission/DumpBuilder.h"

#include <gtest/gtest.h>

namespace
{

// One frame at 60 updates per second, about 0.0167 s; Update uses it unless given another step.
constexpr float kStep = 1.0f / 60.0f;

// A mission rig with one screen-image node linked to a disabled relay. The relay still records
// what it hears, so a test can see when the image fires its links.
struct ImageRig : MissionRig
{
    ImageRig()
    {
        image = Add<krScreenImage>();
        next = Add<TestRelay>();
        next->enabled = 0;
        image->links = {next->GetEntityId()};
    }
    void Fire()
    {
        // The instigator value plays no part in the checks: the relay is expected to hear the
        // image's own entity id.
        int32_t instigator = 5;
        krSendMessage<krTriggerMessage>(*image, instigator);
    }
    void Update(float dt = kStep)
    {
        krUpdateData step{};
        step.stepTime = dt;
        krSendMessage<krUpdate>(*image, step);
    }
    void Reset()
    {
        uint8_t unused = 0;
        krSendMessage<krTriggerReset>(*image, unused);
    }
    void Render(int32_t pass)
    {
        // Only the node's kPass does anything; the HUD test shows that pass 27 leaves the menu's
        // alpha unchanged.
        krRenderContext render{};
        render.pass = pass;
        krSendMessage<krRender>(*image, render);
    }

    krScreenImage* image;
    TestRelay* next;
};

TEST(krScreenImage, TheFadeFollowsTheTimeSinceTheFiring)
{
    ImageRig rig;
    // A freshly added node starts idle.
    EXPECT_TRUE(rig.image->IsIdle());
    // Elapsed time and expected opacity. 0.25 s into the 0.5 s fade-in gives 0.5, the hold keeps
    // 1.0 up to 10000.5 s, and 0.25 s into the fade-out gives 0.5 again. Over turns true only at
    // 10001.0 s.
    const struct
    {
        float elapsed;
        float opacity;
        bool over;
    } cases[] = {{0.0f, 0.0f, false},     {0.25f, 0.5f, false},     {0.5f, 1.0f, false},
                 {10000.5f, 1.0f, false}, {10000.75f, 0.5f, false}, {10001.0f, 0.0f, true}};
    for (const auto& c : cases)
    {
        // Opacity reads elapsed directly, so setting the field needs no updates.
        rig.image->elapsed = c.elapsed;
        bool over = false;
        EXPECT_FLOAT_EQ(rig.image->Opacity(over), c.opacity) << c.elapsed;
        EXPECT_EQ(over, c.over) << c.elapsed;
    }
}

TEST(krScreenImage, AResetEndsTheHoldAndTheNextUpdateFiresTheLinks)
{
    ImageRig rig;
    rig.Fire();
    // A firing restarts the timeline at zero.
    EXPECT_EQ(rig.image->elapsed, 0.0f);
    // 100 frames are about 1.67 s, well inside the hold, so the relay hears nothing yet.
    for (int i = 0; i < 100; ++i)
        rig.Update();
    EXPECT_TRUE(rig.next->heard.empty());
    rig.Reset();
    // The reset moves elapsed to just short of the hold's end at 10000.5, so one more frame of
    // about 0.0167 s crosses it.
    EXPECT_EQ(rig.image->elapsed, 10000.4990234375f);
    EXPECT_TRUE(rig.next->heard.empty());
    rig.Update();
    EXPECT_EQ(rig.next->heard, (std::vector<int32_t>{rig.image->GetEntityId()}));
    // A reset while fading out goes back before the hold's end: the links fire again.
    rig.Update();
    // The update before this reset put elapsed past 10000.5, into the fade-out; the reset pulls it
    // back, so the next update crosses the hold's end a second time.
    rig.Reset();
    rig.Update();
    EXPECT_EQ(rig.next->heard.size(), 2u);
    // The fade-out ends; an idle node's reset does nothing.
    for (int i = 0; i < 40; ++i)
        rig.Update();
    // Forty frames, about 0.67 s, outlast the 0.5 s fade-out that began at 10000.5, so the node is
    // idle again.
    EXPECT_TRUE(rig.image->IsIdle());
    // The idle value is kept so the test can show that the reset leaves it alone.
    const float idle = rig.image->elapsed;
    rig.Reset();
    EXPECT_EQ(rig.image->elapsed, idle);
    // Disabled, it ignores firings.
    rig.image->enabled = 0;
    rig.Fire();
    EXPECT_TRUE(rig.image->IsIdle());
}

TEST(krScreenImage, WithoutFadeInAndHoldTheLinksNeverFire)
{
    // With no fade-in and no hold there is no hold end to cross. With or without a fade-out, 60
    // frames (one full second) pass without the relay hearing anything, and the node ends idle.
    for (const float fadeOut : {0.5f, 0.0f})
    {
        ImageRig rig;
        rig.image->fadeIn = 0.0f;
        rig.image->wait = 0.0f;
        rig.image->fadeOut = fadeOut;
        rig.Fire();
        for (int i = 0; i < 60; ++i)
            rig.Update();
        EXPECT_TRUE(rig.next->heard.empty()) << fadeOut;
        EXPECT_TRUE(rig.image->IsIdle());
    }
    // With no fade-out the picture goes in the update that fires the links.
    ImageRig rig;
    rig.image->fadeIn = 0.0f;
    // Six frames make about 0.1 s, so seven updates surely pass the end of the 0.1 s hold.
    rig.image->wait = 0.1f;
    rig.image->fadeOut = 0.0f;
    rig.Fire();
    for (int i = 0; i < 7; ++i)
        rig.Update();
    EXPECT_EQ(rig.next->heard.size(), 1u);
    EXPECT_TRUE(rig.image->IsIdle());
}

TEST(krScreenImage, AMenuImageFadesOnTheHudAndLeavesItWhenTheShowIsOver)
{
    // These give the pre-cache a device and a file to load the menu from. The file lies under
    // Menu\\, while the node names only Intro.KRMENU.
    MenuTestVideo video;
    MemoryFileSystem files;
    files.Put(u"Menu\\Intro.KRMENU", "<krDialog/>");
    ImageRig rig;
    TestHud hud;
    // The test HUD becomes the game's current HUD, which is where the firing pushes the menu.
    hud.MakeCurrent(rig.game.lookups);
    rig.image->imageName = krString(u"Intro.KRMENU");
    uint8_t unused = 0;
    krSendMessage<krTriggerPreCache>(*rig.image, unused);
    ASSERT_NE(rig.image->menu, nullptr);
    krMenu* menu = rig.image->menu.get();
    rig.Fire();
    // Two firings leave a single entry, because TestHud's PushElement skips a pointer it already
    // holds.
    rig.Fire();
    EXPECT_EQ(hud.elements, (std::vector<krMenu*>{menu}));
    // Right after the firing elapsed is 0, so the menu starts fully transparent.
    EXPECT_EQ(menu->alpha, 0.0f);
    rig.image->elapsed = 0.25f;
    rig.Render(27);
    EXPECT_EQ(menu->alpha, 0.0f);
    // At elapsed 0.25, halfway through the fade-in, the node's own pass sets the menu's alpha to
    // the opacity, 0.5.
    rig.Render(krScreenImage::kPass);
    EXPECT_EQ(menu->alpha, 0.5f);
    // At 10001.0 the fade-out is over, and this render takes the menu off the HUD.
    rig.image->elapsed = 10001.0f;
    rig.Render(krScreenImage::kPass);
    EXPECT_TRUE(hud.elements.empty());

    // A second pre-cache lets go of the first menu; the node takes it off the HUD when it goes.
    krSendMessage<krTriggerPreCache>(*rig.image, unused);
    rig.Fire();
    EXPECT_EQ(hud.elements.size(), 1u);
    rig.scene.DeleteEntityById(rig.image->GetEntityId(), 0);
    EXPECT_TRUE(hud.elements.empty());
}

TEST(krScreenImage, ATextureIsStretchedOverTheWholeScreen)
{
    ScreenNodeCanvas canvas;
    ImageRig rig;
    uint8_t unused = 0;
    // The pre-cache runs first; the node's texture is then replaced with a solid 16 by 8 texture
    // that the canvas makes.
    krSendMessage<krTriggerPreCache>(*rig.image, unused);
    rig.image->texture.Reset(canvas.Texture(16, 8, [](int32_t, int32_t) { return 0xFF00FF00u; }));
    // Elapsed 1.0 lies inside the hold, so the quad draws at full opacity.
    rig.image->elapsed = 1.0f;
    rig.Render(krScreenImage::kPass);
    const std::vector<SpriteQuad> quads = RecordedSpriteQuads(*canvas.video, *canvas.sprites);
    ASSERT_EQ(quads.size(), 1u);
    // The quad must cover the whole 160 by 120 canvas from its origin.
    const float expected[4] = {0, 0, float(ScreenNodeCanvas::kWidth), float(ScreenNodeCanvas::kHeight)};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(quads[0].rect[i], expected[i]) << i;
    // The whole texture, whatever its size (the device's half-texel shift aside).
    EXPECT_FLOAT_EQ(quads[0].uv[2] - quads[0].uv[0], 1.0f);
    EXPECT_FLOAT_EQ(quads[0].uv[3] - quads[0].uv[1], 1.0f);
}

TEST(krScreenImage, AHalfFadedRedFillCoversTheScreen)
{
    ScreenNodeCanvas canvas;
    // What the frame shows below: a dark square on the white screen.
    const float square[4] = {20, 20, 80, 80};
    canvas.sprites->DrawRect(square, {0.0f, 0.0f, 0.5f, 1.0f},
                             canvas.sprites->GetShader(krSpriteShader::Solid));
    ImageRig rig;
    // Opaque red, which the fade then halves.
    rig.image->color = {1.0f, 0.0f, 0.0f, 1.0f};
    uint8_t unused = 0;
    krSendMessage<krTriggerPreCache>(*rig.image, unused);
    ASSERT_NE(rig.image->shader, nullptr);
    rig.Fire();
    // Elapsed 0.25 gives opacity 0.5, the half fade that the golden image shows over the dark
    // square.
    rig.image->elapsed = 0.25f;
    rig.Render(krScreenImage::kPass);
    EXPECT_EQ(
        CompareWithGolden(canvas.Finish(), "tests/game/missions/actions/golden/screen_image_fill.png", 1),
        "");
}

TEST(krScreenImage, RecordsOfVersions1And13LackTheReservedFieldsOrTheFlag)
{
    using mission::DumpBuilder;
    // Version 1 has neither the four reserved ints nor the flag; version 13 has the reserved ints
    // but not the flag.
    for (const int32_t version : {1, 13})
    {
        DumpBuilder dump;
        // The three timing floats 1, 2 and 0.25 sum to 3.25. The loaded node's elapsed is set to
        // that sum, the end of its timeline, so it starts idle.
        dump.Header(version, 1).NewObject(0, krScreenImage::ClassId).Float(1).Float(2).Float(0.25f);
        // Next come the colour, whose fourth float 0.5 becomes color.a, then the image name and
        // the shader name.
        dump.Float(1).Float(0).Float(0).Float(0.5f).String(u"Sky.KRT").String(u"Own.KRS");
        if (version == 13) dump.Int32(1).Int32(2).Int32(3).Int32(4);
        MissionRig rig;
        rig.Load(dump.BasePart(0).Bytes());
        // The first object loaded gets id 0x10000.
        krScreenImage* image = rig.Get<krScreenImage>(0x10000);
        ASSERT_NE(image, nullptr) << version;
        EXPECT_EQ(image->imageName.ToUtf8(), "Sky.KRT");
        EXPECT_EQ(image->shaderName.ToUtf8(), "Own.KRS");
        EXPECT_EQ(image->color.a, 0.5f);
        EXPECT_EQ(image->elapsed, 3.25f);
        EXPECT_TRUE(image->IsIdle());
        // Version 1 keeps the defaults 0, 0, 18, 18, and version 13 reads 1, 2, 3, 4; the row is
        // picked by the bool index.
        const int32_t reserved[2][4] = {{0, 0, 18, 18}, {1, 2, 3, 4}};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(image->reserved[i], reserved[version == 13][i]) << version;
        // Neither version stores the flag, so both get 1.
        EXPECT_EQ(image->linkFxVolume, 1);
    }
    // The default record, written and read back.
    MissionRig rig;
    const std::vector<uint8_t> bytes = rig.Save({rig.Add<krScreenImage>()->GetEntityId()});
    EXPECT_EQ(bytes.size(), 19u + 8u + 28u + 4u + 4u + 18u + 16u + 1u + 20u);
    MissionRig other;
    other.Load(bytes);
    // Loading the saved record and saving it again must give the same bytes.
    EXPECT_EQ(other.Save({0x10000}), bytes);
}

} // namespace
