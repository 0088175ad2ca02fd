// The real-time reflection: its cube, the face orientations, what each face
// sends through the world, the face range, the redraw rule and the centre of
// each player's cube.
#include "game/fx/environment/krNewReflection.h"

#include "engine/core/config/krVariables.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/shaders/krShaderParamEntry.h"
#include "game/fx/lighting/krNewLighting.h"
#include "game/world/objects/krReflectionPass.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/fx/environment/krEnvironmentTestRig.h"
#include "tests/game/fx/environment/krReflectionRoom.h"
#include "tests/support/krBareCar.h"
#include "tests/support/krTestWorldOwner.h"
#include "tests/support/krVideoTestRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
krTexture* ReflectionTexture(krShaderParams& params)
{
    // The world's parameter block is searched by the id of the name. When there is no entry, the
    // result is null, meaning nothing is published.
    krShaderParamEntry* entry = nullptr;
    params.FindById(krShaderParams::IdOf(krString(u"RealtimeReflectionTex")), &entry);
    return entry ? entry->GetTexture() : nullptr;
}

// What one krRender of a reflection view showed an entity of the world.
struct ReflectionSeen
{
    int32_t pass = 0;
    uint32_t passBit = 0;
    int32_t style = 0;
    int32_t owner = 0;
    size_t subItems = 0;
    krVertex position;
    krQuaternion orientation;
    // This is true while the world render is drawing a reflection.
    bool passActive = false;
    // This is what the world's block publishes as RealtimeReflectionTex at that moment.
    krTexture* published = nullptr;
    // This is the lighting's output target for the view, which is the face being drawn.
    krTexture* output = nullptr;
    // This is the depth of the lighting's view-settings stack. The reflection pushes its own
    // settings over the main view's.
    size_t settingsDepth = 0;
    // These are the device's current render target and depth surface while the entity draws.
    krTexture* current = nullptr;
    krTexture* currentDepth = nullptr;
};

class ReflectionRecorder : public krMessageReceiver
{
    KR_CLASS(ReflectionRecorder, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<ReflectionRecorder>& messages)
    {
        messages.Handle<krRender, &ReflectionRecorder::OnRender>();
    }
    void OnRender(const krRenderContext& payload)
    {
        // Renders from any other camera are ignored. Once reflection is null, every render is
        // ignored, so a released reflection is never read.
        if (!reflection || payload.camera != &reflection->GetCamera()) return;
        seen.push_back({payload.pass, payload.passBit, payload.style, payload.viewOwnerId,
                        payload.subItems.size(), payload.camera->position, payload.camera->orientation,
                        DrawsReflection(world->worldRender), ReflectionTexture(*params),
                        lighting->GetViewSettings().outputTarget, lighting->GetViewSettingsDepth(),
                        krEngine::Global().GetVideo()->GetRenderTarget(),
                        krEngine::Global().GetVideo()->GetDepthStencil()});
    }

    const krNewReflection* reflection = nullptr;
    krNewLighting* lighting = nullptr;
    krShaderParams* params = nullptr;
    const krWorldScene* world = nullptr;
    std::vector<ReflectionSeen> seen;
};

// The device, the world with its lighting, the reflection and a recorder.
struct ReflectionRig
{
    ReflectionRig()
    {
        // The device and its renderer exist before the engine takes ownership. The world and its
        // plug-ins are built after that, so they find the device.
        auto owned = MakeTestVideo();
        video = owned.get();
        CreateTestRenderer(*video, window, 640, 480);
        krEngine::Global().Init(std::move(owned), nullptr, nullptr);
        world = std::make_unique<EnvironmentRig>();
        lighting = world->Add(std::make_unique<krNewLighting>(world->game));
        reflection =
            world->Add(std::make_unique<krNewReflection>(world->game, nullptr, &world->world->params));
        recorder = world->Add(std::make_unique<ReflectionRecorder>());
        recorder->reflection = reflection;
        recorder->lighting = lighting;
        recorder->params = &world->world->params;
        recorder->world = world->world.get();
    }
    ~ReflectionRig()
    {
        // The world and its plug-ins go before the devices they draw with.
        world.reset();
        krEngine::Global().ReleaseDevices();
        // The table cannot forget a variable: back to what missing ones mean.
        krVariables.Set(krString(u"RefFaceMin"), krString(u"0"), true);
        krVariables.Set(krString(u"RefFaceMax"), krString(u"6"), true);
        krVariables.Set(krString(u"ReflectionQuality"), krString(), true);
    }

    // The faces drawn, one per pass 1 of the recorded views.
    std::vector<int32_t> FacesDrawn() const
    {
        // Each pass-1 record is matched to the cube face it drew into. Faces come out in the order
        // they were drawn, so 0 to 5 means every face, once and in order.
        std::vector<int32_t> faces;
        auto* cube = static_cast<krCubeTexture*>(reflection->GetCube());
        for (const ReflectionSeen& s : recorder->seen)
            if (s.pass == 1)
                for (int32_t face = 0; face < 6; ++face)
                    if (s.output == cube->GetFace(face)) faces.push_back(face);
        return faces;
    }

    D3D9Video* video = nullptr;
    TestVideoWindow window;
    std::unique_ptr<EnvironmentRig> world;
    krNewLighting* lighting = nullptr;
    krNewReflection* reflection = nullptr;
    ReflectionRecorder* recorder = nullptr;
};

TEST(krNewReflection, FaceOrientationsComeFromTheFaceTable)
{
    // h is the square root of one half, the sine and cosine of 45 degrees. Each row is x, y, z, w:
    // face 4 is a half turn about y and face 5 the identity.
    const float h = 0.7071068f;
    const float expected[6][4] = {{0, h, 0, h}, {0, -h, 0, h}, {0, h, -h, 0},
                                  {0, h, h, 0}, {0, 1, 0, 0},  {0, 0, 0, 1}};
    for (int32_t face = 0; face < 6; ++face)
    {
        const krQuaternion q = krNewReflection::FaceOrientation(face);
        const float got[4] = {q.x, q.y, q.z, q.w};
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], expected[face][i], 1e-5f) << face << " " << i;
    }
}

TEST(krNewReflection, EachFaceSendsTwentyPassesIntoItsOwnSurfaceAndThenPublishesTheCube)
{
    ReflectionRig rig;
    krTexture* cube = rig.reflection->GetCube();
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->GetType(), krTexture::kCubeKind);
    // The cube's faces are 128 wide, which is also the width of the depth used for every pass.
    EXPECT_EQ(cube->GetWidth(), 128.0f);
    krShaderParams& params = rig.world->world->params;
    EXPECT_EQ(ReflectionTexture(params), cube);

    krCamera camera;
    camera.position = {5, 6, 7, 1};
    camera.farClip = 900.0f;
    rig.world->View(camera, 1);
    EXPECT_TRUE(rig.recorder->seen.empty()) << "only main views draw";
    // A main view draws six faces with 20 passes each, 120 renders in all.
    rig.world->View(camera);
    ASSERT_EQ(rig.recorder->seen.size(), 6u * 20u);
    EXPECT_EQ(rig.FacesDrawn(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    for (size_t i = 0; i < rig.recorder->seen.size(); ++i)
    {
        const ReflectionSeen& s = rig.recorder->seen[i];
        // Within a face the passes run 1 to 20 in order, so record i has pass i % 20 + 1. Its bit
        // is 1 << pass, for example 8 for pass 3.
        EXPECT_EQ(s.pass, int32_t(i % 20) + 1);
        EXPECT_EQ(s.passBit, 1u << uint32_t(s.pass));
        EXPECT_EQ(s.style, 0);
        EXPECT_EQ(s.owner, 0) << "a camera of no player names no owner";
        EXPECT_EQ(s.subItems, 0u);
        EXPECT_TRUE(s.passActive);
        EXPECT_EQ(s.published, nullptr) << "not sampled while drawn";
        // While a face is drawn, two view settings are stacked. Afterwards the depth is back to 1.
        EXPECT_EQ(s.settingsDepth, 2u);
        EXPECT_EQ(s.current, s.output) << "the face is current while its passes run";
        ASSERT_NE(s.currentDepth, nullptr) << "pass " << s.pass << ": the back buffer's depth";
        EXPECT_EQ(s.currentDepth->GetWidth(), 128.0f);
        EXPECT_FLOAT_EQ(s.position.x, 5.0f);
        EXPECT_FLOAT_EQ(s.position.z, 7.0f);
    }
    const krQuaternion last = rig.recorder->seen.back().orientation;
    // The last face drawn is face 5, whose table orientation is the identity, so w is 1.
    EXPECT_NEAR(last.w, 1.0f, 1e-5f);
    const krCamera& own = rig.reflection->GetCamera();
    // The cube camera takes its far clip from the main camera. Its near clip is 1 and its viewport
    // spans one 128-wide face.
    EXPECT_FLOAT_EQ(own.farClip, 900.0f);
    EXPECT_FLOAT_EQ(own.nearClip, 1.0f);
    EXPECT_EQ(own.viewport[2], 128);
    // After drawing, the reflection pass is off, the cube is published again and the device's
    // target is back to null.
    EXPECT_FALSE(DrawsReflection(rig.world->world->worldRender));
    EXPECT_EQ(ReflectionTexture(params), cube);
    EXPECT_EQ(rig.lighting->GetViewSettingsDepth(), 1u);
    EXPECT_EQ(rig.video->GetRenderTarget(), nullptr);

    // Quality 0: the cube was drawn once and stays published.
    rig.recorder->seen.clear();
    rig.world->View(camera);
    EXPECT_TRUE(rig.recorder->seen.empty());
    EXPECT_EQ(ReflectionTexture(params), cube);
    // Quality set while running: the next main view redraws.
    krVariables.Set(krString(u"ReflectionQuality"), krString(u"1"));
    EXPECT_EQ(rig.reflection->GetQuality(), 1);
    rig.world->View(camera);
    EXPECT_EQ(rig.recorder->seen.size(), 6u * 20u);

    // The world's block outlives the cube and must not keep pointing at it.
    rig.recorder->reflection = nullptr;
    rig.reflection->Release(true);
    rig.world->scene.FlushPendingAdds();
    // After the release and flush, the world's block no longer publishes the released cube.
    EXPECT_EQ(ReflectionTexture(params), nullptr);
}

TEST(krNewReflection, PassesAfterTheLitFramesCopyDrawWithTheFacesDepth)
{
    // A room drawn lit on the OpenGL backend: the frame's copy into the face
    // makes the view's output current, which must keep the face's depth.
    reflectionroom::Room room(160, 120, 1);
    // The recorder is wired as in ReflectionRig, but over the lit room on the OpenGL backend.
    auto* recorder = room.world->Add(std::make_unique<ReflectionRecorder>());
    recorder->reflection = room.reflection;
    recorder->lighting = room.lighting;
    recorder->params = &room.world->world->params;
    recorder->world = room.world->world.get();
    room.Frame();
    // The frame's own groups within each face's pass 1 come too.
    size_t afterCopy = 0;
    for (const ReflectionSeen& s : recorder->seen)
    {
        ASSERT_NE(s.currentDepth, nullptr) << "pass " << s.pass << " draws with the back buffer's depth";
        EXPECT_EQ(s.currentDepth->GetWidth(), 128.0f) << "pass " << s.pass;
        // A record counts when a pass from 2 on draws into the face itself. That gives at least 19
        // passes for each of the six faces.
        afterCopy += s.pass >= 2 && s.current == s.output;
    }
    EXPECT_GE(afterCopy, 6u * 19u);
}

TEST(krNewReflection, TheFaceRangeStaysInsideTheCube)
{
    const struct
    {
        const char16_t* first;
        const char16_t* end;
        std::vector<int32_t> faces;
    } cases[] = {
        {u"2", u"4", {2, 3}},
        {u"4", u"4", {}},
        {u"5", u"1", {}},
        {u"-3", u"99", {0, 1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases)
    {
        ReflectionRig rig;
        krVariables.Set(krString(u"RefFaceMin"), krString(c.first), true);
        krVariables.Set(krString(u"RefFaceMax"), krString(c.end), true);
        krCamera camera;
        rig.world->View(camera);
        // A failure is labelled with the first character of the lower bound.
        EXPECT_EQ(rig.FacesDrawn(), c.faces) << std::string(c.first, c.first + 1);
        // The settings stack is unwound and the cube published even when the range draws no face.
        EXPECT_EQ(rig.lighting->GetViewSettingsDepth(), 1u);
        EXPECT_EQ(ReflectionTexture(rig.world->world->params), rig.reflection->GetCube());
    }
}

TEST(krNewReflection, WithoutLightingNothingIsDrawnOrPublished)
{
    ReflectionRig rig;
    rig.lighting->Release(true);
    rig.world->scene.FlushPendingAdds();
    // The recorder's pointer to the released lighting is cleared so it never dangles. With no
    // lighting, the reflection neither draws nor publishes.
    rig.recorder->lighting = nullptr;
    krCamera camera;
    rig.world->View(camera);
    EXPECT_TRUE(rig.recorder->seen.empty());
    EXPECT_EQ(ReflectionTexture(rig.world->world->params), nullptr);
}

TEST(krNewReflection, EachLocalPlayerGetsACubeCentredOnItsOwnCar)
{
    ReflectionRig rig;
    // At quality 1 every main view redraws the cube, so each player's view records a full set.
    krVariables.Set(krString(u"ReflectionQuality"), krString(u"1"));
    TestWorldOwner owner;
    krEntityCamera cameras[2] = {krEntityCamera(nullptr), krEntityCamera(nullptr)};
    std::vector<krNewCar*> cars;
    for (float x : {10.0f, -40.0f})
    {
        krNewCar* car = rig.world->Add(NewBareCar(rig.world->game));
        krCarInternals::Body(*car).Create(&owner.world);
        krCarInternals::Body(*car).SetPosition({x, 2.0f, 3.0f, 0.0f});
        cars.push_back(car);
    }
    // Camera i and car i are paired by index, so player i's view is centred on car i.
    rig.world->game.cameras = {&cameras[0], &cameras[1]};
    rig.world->game.cars = {cars[0], cars[1]};
    for (int player = 0; player < 2; ++player)
    {
        rig.recorder->seen.clear();
        rig.world->View(cameras[player]);
        ASSERT_EQ(rig.recorder->seen.size(), 6u * 20u) << player;
        const ReflectionSeen& s = rig.recorder->seen.front();
        // The view's owner is the player's car, so a cube is never attributed to no one.
        EXPECT_EQ(s.owner, cars[size_t(player)]->GetEntityId());
        EXPECT_NE(s.owner, 0);
        EXPECT_FLOAT_EQ(s.position.x, player == 0 ? 10.0f : -40.0f);
        EXPECT_FLOAT_EQ(s.position.y, 2.0f) << "a model without bounds adds no height";
    }
    for (krNewCar* car : cars)
        car->Release(true);
    rig.world->scene.FlushPendingAdds();
}
} // namespace
