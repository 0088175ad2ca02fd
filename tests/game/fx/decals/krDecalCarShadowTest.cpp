// The scene's car shadow over the recording device: what it makes, the passes
// it binds in while drawing nothing, its records emptied by the frame's end
// and by a reset, the ground triangles gathered by winding and slope, the
// ray's nearest hit, and the ray joining and leaving the physics world with
// the shadow.
#include "game/fx/decals/krDecalCarShadow.h"
#include "engine/net/krNetScene.h"
#include "engine/video/shaders/krShaderParamEntry.h"
#include "game/fx/decals/krCarShadow.h"
#include "tests/game/fx/decals/krDecalTestRig.h"

#include <gtest/gtest.h>

namespace
{
// The device base is built before the game and the shadow, and destroyed after them. This way the
// shadow's buffer and shader come from the recording device.
struct CarShadowRig : DecalRigDevice
{
    DecalTestGame game;
    krDecalCarShadow shadow{&game};
};

// The scene's owner: the geometry messages it is handed, in order.
class CarShadowWorldOwner : public krMessageReceiver
{
    KR_CLASS(CarShadowWorldOwner, krMessageReceiver)
public:
    // The owner registers both geometry messages so that the test sees, in order, each geometry
    // the scene reports, with true for an add and false for a delete.
    static void DeclareMessages(krMessageDeclarer<CarShadowWorldOwner>& messages)
    {
        messages.Handle<krGeometryAdd, &CarShadowWorldOwner::Add>();
        messages.Handle<krGeometryDel, &CarShadowWorldOwner::Del>();
    }
    void Add(krGeometryMessageData& data) { heard.push_back({true, data.geometry}); }
    void Del(krGeometryMessageData& data) { heard.push_back({false, data.geometry}); }

    std::vector<std::pair<bool, krGeometry*>> heard;
};

TEST(krDecalCarShadowTest, TheShadowMakesItsBufferShaderParameterAndDisabledRay)
{
    CarShadowRig rig;
    EXPECT_EQ(krCarShadow::ClassName().ToUtf8(), "krCarShadow");
    EXPECT_EQ(krProjectedCarShadow::ClassName().ToUtf8(), "krProjectedCarShadow");
    krDecalCarShadow& shadow = rig.shadow;
    ASSERT_NE(shadow.GetVertexBuffer(), nullptr);
    ASSERT_NE(shadow.GetVertexFormat(), nullptr);
    const auto buffer = std::find_if(rig.video->calls.begin(), rig.video->calls.end(),
                                     [](const auto& call) { return call.kind == "buffer"; });
    ASSERT_NE(buffer, rig.video->calls.end());
    // The shadow's vertex buffer has 24 bytes per vertex and 768 vertices, and it is created
    // dynamic, which the device records as deform 1.
    EXPECT_EQ(buffer->a, 24);
    EXPECT_EQ(buffer->b, 768);
    EXPECT_EQ(buffer->deform, 1.0f) << "dynamic";
    EXPECT_EQ(rig.video->shaderNames.back(), u"krWiiDecal_Mod.KRS");
    ASSERT_NE(shadow.shader, nullptr);
    // The parameters form a chain: the shader's parent is the shadow's block, and that block's
    // parent is the game's world block.
    EXPECT_EQ(shadow.shader->GetParent(), &shadow.params);
    EXPECT_EQ(shadow.params.GetParent(), &rig.game.world);
    krShaderParamEntry* entry = nullptr;
    // The DecalTexture entry is registered in the world block, and the shadow keeps the same id.
    EXPECT_TRUE(rig.game.world.FindById(krShaderParams::IdOf(krString(u"DecalTexture")), &entry));
    EXPECT_EQ(shadow.decalTextureParam, krShaderParams::IdOf(krString(u"DecalTexture")));

    // The ray is 500 long and starts disabled and static. It sits in category 16 and collides with
    // category 1, and both the ray and the box report to the shadow.
    EXPECT_FLOAT_EQ(shadow.ray.GetLength(), 500.0f);
    EXPECT_FALSE(shadow.ray.IsEnabled());
    EXPECT_TRUE(shadow.ray.IsStatic());
    EXPECT_EQ(shadow.ray.GetCategoryBits(), 16u);
    EXPECT_EQ(shadow.ray.GetCollideBits(), 1u);
    EXPECT_EQ(shadow.ray.receiver, &shadow);
    EXPECT_EQ(shadow.box.receiver, &shadow);
    EXPECT_TRUE(shadow.box.IsStatic());
}

TEST(krDecalCarShadowTest, MatchingPassesBindAndDrawTheRecordsWhichTheFrameEndEmpties)
{
    CarShadowRig rig;
    // Only pass 4 matches the shader's mask, so pass 5 must record no calls at all.
    rig.video->passMasks = {1u << 4};
    krDecalCarShadow& shadow = rig.shadow;
    rig.video->calls.clear();
    DecalRender(shadow, 4);
    // With no draw records, the matching pass binds format, stream, indices and shader but issues
    // no draw.
    EXPECT_EQ(rig.video->Kinds(), (std::vector<std::string>{"format", "stream", "indices", "shader"}));
    rig.video->calls.clear();
    DecalRender(shadow, 5);
    EXPECT_TRUE(rig.video->calls.empty()) << "another pass binds nothing";

    krShaderParams textures;
    // Each record is a first vertex and a count and yields one range draw after the four binds.
    // The device stores the count as b only for draw code 4, so the 12 shows a triangle list.
    shadow.drawRecords = {{0, 6, nullptr}, {6, 12, nullptr}};
    DecalRender(shadow, 4);
    ASSERT_EQ(rig.video->calls.size(), 6u);
    EXPECT_EQ(rig.video->calls[4].a, 0);
    EXPECT_EQ(rig.video->calls[5].a, 6);
    EXPECT_EQ(rig.video->calls[5].b, 12) << "a triangle list";

    // Post-render empties the records but leaves the cursor at 7. A game reset then empties them
    // again and rewinds the cursor to 0.
    shadow.vertexCursor = 7;
    krRenderPhaseData phase{};
    krSendMessage<krPostRender>(shadow, phase);
    EXPECT_TRUE(shadow.drawRecords.empty());
    EXPECT_EQ(shadow.vertexCursor, 7) << "only a reset rewinds the cursor";
    shadow.drawRecords = {{0, 3, nullptr}};
    krSignalData reset{};
    krSendMessage<krGameReset>(shadow, reset);
    EXPECT_TRUE(shadow.drawRecords.empty());
    EXPECT_EQ(shadow.vertexCursor, 0);
}

TEST(krDecalCarShadowTest, TheBoxGathersUpFacingTrianglesByWindingAndRefusesThemAll)
{
    CarShadowRig rig;
    krDecalCarShadow& shadow = rig.shadow;
    // All corners lie in the y = 0 plane. With a = (0,0,0), b = (0,0,1) and c = (1,0,0), the cross
    // product (b−a)×(c−a) is (0,1,0), so a, b, c winds upward and a, c, b downward.
    const krVertex a{0, 0, 0, 0}, b{0, 0, 1, 0}, c{1, 0, 0, 0};
    struct Case
    {
        const char* name;
        krVertex p, q, r;
        bool gathered;
    };
    // In the sloped cases the unit normal's y is 0.2 or 0.5. A y of 0.2 is refused and 0.5 is
    // gathered, which puts the slope limit between them; collinear corners have no area and are
    // refused.
    const Case cases[] = {
        {"a, b, c: up", a, b, c, true},
        {"a, c, b: down", a, c, b, false},
        {"up by 0.2", a, b, {0.2f, -0.9797959f, 0, 0}, false},
        {"up by 0.5", a, b, {0.5f, -0.8660254f, 0, 0}, true},
        {"no area", a, c, {3, 0, 0, 0}, false},
    };
    size_t gathered = 0;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        const auto mesh = DecalTriangleMesh(test.p, test.q, test.r);
        // The contact names the shadow's box and asks to collide. The shadow must turn collision
        // off for every triangle, gathered or not.
        krTriangleContactData contact{&shadow.box, mesh.get(), &shadow, nullptr, 0, true};
        krSendMessage<krTriangleContact>(shadow, contact);
        EXPECT_FALSE(contact.collide);
        gathered += test.gathered ? 1 : 0;
        // The count is checked cumulatively after each case, so a wrongly gathered or wrongly
        // refused case shows up at once.
        EXPECT_EQ(shadow.groundTriangles.Size(), gathered);
    }
    EXPECT_FALSE(shadow.rayTouchedMesh);
    const auto mesh = DecalTriangleMesh(a, b, c);
    // The same upward triangle met by the ray keeps collide true and marks the ray as having
    // touched a mesh, but adds no ground triangle.
    krTriangleContactData byRay{&shadow.ray, mesh.get(), &shadow, nullptr, 0, true};
    krSendMessage<krTriangleContact>(shadow, byRay);
    EXPECT_TRUE(byRay.collide);
    EXPECT_TRUE(shadow.rayTouchedMesh);
    EXPECT_EQ(shadow.groundTriangles.Size(), gathered);

    krRenderPhaseData phase{};
    krSendMessage<krPostRender>(shadow, phase);
    EXPECT_EQ(shadow.groundTriangles.Size(), 0u) << "emptied every frame";
}

TEST(krDecalCarShadowTest, TheRayKeepsItsNearestHit)
{
    CarShadowRig rig;
    krDecalCarShadow& shadow = rig.shadow;
    struct Offer
    {
        krGeometry* geometry;
        float depth;
        float expected;
    };
    krBoxGeometry other{{1, 1, 1}};
    // The ray's depths 5, 3 and 7 leave the nearest hit seen so far: 5, then 3, then 3. A depth-1
    // contact from another geometry leaves 3, so only the ray's contacts count.
    const Offer offers[] = {{&shadow.ray, 5, 5}, {&shadow.ray, 3, 3}, {&shadow.ray, 7, 3}, {&other, 1, 3}};
    for (const Offer& offer : offers)
    {
        krContact contact;
        contact.geometry = offer.geometry;
        contact.depth = offer.depth;
        contact.position = {offer.depth, 0, 0, 0};
        contact.createJoint = true;
        krSendMessage<krContact>(shadow, contact);
        // None of these four contacts has its createJoint cleared by the shadow.
        EXPECT_TRUE(contact.createJoint);
        EXPECT_EQ(shadow.GetHit().distance, offer.expected) << offer.depth;
        // Each position's x equals its depth, so this checks that the kept position comes from the
        // same contact as the kept distance.
        EXPECT_EQ(shadow.GetHit().position.x, offer.expected);
    }
}

TEST(krDecalCarShadowTest, TheRayJoinsAndLeavesTheWorldWithTheShadow)
{
    DecalRigDevice device;
    DecalTestGame game;
    CarShadowWorldOwner owner;
    auto* scene = new krNetScene;
    scene->SetSceneReceiver(&owner);
    auto shadowOwned = std::make_unique<krDecalCarShadow>(&game);
    auto* shadow = shadowOwned.get();
    ASSERT_NE(scene->AddEntity(std::move(shadowOwned)), 0);
    // Exactly one add reaches the owner when the shadow joins the scene, and it is the ray, not
    // the box.
    ASSERT_EQ(owner.heard.size(), 1u);
    EXPECT_TRUE(owner.heard[0].first);
    EXPECT_EQ(owner.heard[0].second, &shadow->ray);
    // The ray's address is taken before Destroy so that the delete message can be matched against
    // it.
    krGeometry* ray = &shadow->ray;
    scene->Destroy();
    ASSERT_EQ(owner.heard.size(), 2u);
    EXPECT_FALSE(owner.heard[1].first);
    EXPECT_EQ(owner.heard[1].second, ray);
}
} // namespace
