// The demo level's world objects as the run loads them: the ground, the
// building and its sign drawn through the instanced world render, the
// invisible wall and the slippery patch colliding, the sign turning, a train
// on the tram track, the crate breaking, the lamps by the start line; and the demo and all-sections
// levels compile their visibility.
#include "game/fx/environment/krLightPlugin.h"
#include "game/fx/environment/krNewReflection.h"
#include "game/fx/environment/krTripleLightPlugin.h"
#include "game/fx/lighting/krNewLighting.h"
#include "game/world/objects/krCollisionObject.h"
#include "game/world/objects/krDestroyableObject.h"
#include "game/world/objects/krTram.h"
#include "game/world/objects/krWorldObject.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/viscompiler/krVisPrecomputeRig.h"
#include "tools/level/DemoLoop.h"
#include "tools/level/LevelFixtures.h"
#include "viscompiler/krVisCompile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

namespace
{

TEST(DemoWorldObjects, TheWallCollidesUnseenAndThePatchIsSlippery)
{
    VisLevelRig level(levelfile::DemoLevel());
    krWorldRender& render = *level.rig.layer->World->worldRender;
    ASSERT_EQ(render.objects.size(), 9u);
    krWorldObjectBase& wall = *render.objects[2];
    EXPECT_EQ(wall.GetClassId(), krCollisionObject::ClassId);
    EXPECT_NE(wall.collisionGeometry.GetGeometryHandle(), nullptr);
    EXPECT_EQ(wall.HandlesMessage(krVisTest::ClassId), 0);
    auto& patch = static_cast<krWorldObject&>(*render.objects[3]);
    EXPECT_EQ(patch.surfFriction0, 0.5f);
    EXPECT_EQ(patch.surfFriction1, 0.5f);
    EXPECT_NE(patch.collisionGeometry.GetGeometryHandle(), nullptr);
}

TEST(DemoWorldObjects, TheSignTurnsAndATrainRunsOnTheTrack)
{
    VisLevelRig level(levelfile::DemoLevel());
    krGameLayer& layer = *level.rig.layer;
    krWorldObjectBase& sign = *layer.World->worldRender->objects[4];
    const krVertex before = sign.boundsHalfSize;
    std::vector<krMessageReceiver*> entities;
    layer.Scene->GetEntitiesHandling(entities, 0);
    std::vector<krTram*> trams;
    for (krMessageReceiver* entity : entities)
        if (entity->IsKindOf(krTram::ClassId)) trams.push_back(static_cast<krTram*>(entity));
    ASSERT_EQ(trams.size(), 5u);
    ASSERT_EQ(layer.World->tramSegments.size(), 2u);
    const float start = trams[0]->bogiePosition[0].x;
    // Two seconds (the stepper may run one step more): an eighth of a turn,
    // and 444 units along the track.
    layer.World->Advance(2.0f);
    EXPECT_NEAR(sign.transform->m[0][2], std::sin(3.14159265f / 4.0f), 2e-2f);
    EXPECT_GT(sign.boundsHalfSize.z, before.z);
    EXPECT_NEAR(trams[0]->bogiePosition[0].x, start + 444.4f, krTram::kSpeed / 60.0f + 0.1f);
    EXPECT_EQ(trams[0]->bogieSegment[0], &layer.World->tramSegments[1]) << "on the second piece, no jump";
}

TEST(DemoWorldObjects, TheCrateBreaksIntoItsBaseAndTwoHalves)
{
    VisLevelRig level(levelfile::DemoLevel());
    krWorldRender& render = *level.rig.layer->World->worldRender;
    auto* crate = dynamic_cast<krDestroyableObject*>(render.objects[5]);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->hitPoints, 50.0f);
    EXPECT_EQ(crate->cost, 25.0f);
    EXPECT_EQ(crate->explodeEffect.View(), u"FX\\CrateExplode.XML");
    ASSERT_EQ(crate->ruinPieces.size(), 1u);
    ASSERT_EQ(crate->debrisPieces.size(), 2u);
    krDamageMessageData damage;
    damage.amount = 100000.0f;
    krSendMessage<krDamageMessage>(*crate, damage);
    EXPECT_EQ(damage.destroyed, 1);
    EXPECT_FALSE(crate->collisionGeometry.IsEnabled());
    const float left = crate->debrisPieces[0].transform.m[0][3];
    EXPECT_LT(left, crate->debrisPieces[1].transform.m[0][3]) << "the halves where the crate stood";
    // The crate, 20 units wide, stands in the first gate, a quarter of its
    // width either side of its middle.
    const float middle = levelfile::DemoLoopNode(levelfile::kDemoGridSide + 3).x;
    EXPECT_NEAR(left, middle - 5.0f, 1e-2f);
}

// The lowest and highest drawn corner of a node, as its draw list's triangles give them.
std::pair<krVertex, krVertex> DemoDrawnExtent(const krLevelData& data, const krLevelMeshNode& node)
{
    krVertex low{1e30f, 1e30f, 1e30f, 0.0f};
    krVertex high{-1e30f, -1e30f, -1e30f, 0.0f};
    for (const krLevelDrawEntry& entry : node.entries[0])
    {
        const krLevelVertexPool& pool = data.pools[size_t(entry.pool)];
        for (int32_t i = 0; i < entry.indexCount; ++i)
        {
            const size_t vertex = size_t(entry.vertexOffset + pool.indices[size_t(entry.firstIndex + i)]);
            float p[3];
            std::memcpy(p, pool.vertices.data() + vertex * size_t(pool.stride), sizeof p);
            low = {std::min(low.x, p[0]), std::min(low.y, p[1]), std::min(low.z, p[2]), 0.0f};
            high = {std::max(high.x, p[0]), std::max(high.y, p[1]), std::max(high.z, p[2]), 0.0f};
        }
    }
    return {low, high};
}

// Once broken, the crate must not be drawn whole over its burst: its ruin is
// a low floor, and each half flying off is drawn at its own size about its
// middle, where its body places it.
TEST(DemoWorldObjects, TheBrokenCratesPiecesAreDrawnAtTheirOwnSize)
{
    const krLevelData data = levelfile::DemoLevel();
    const krLevelDetailLevel* pieces = nullptr;
    for (const krLevelWorldMesh& mesh : data.meshes)
        if (mesh.variants.size() == 2) pieces = &mesh.variants[1].levels.at(0);
    ASSERT_NE(pieces, nullptr);
    ASSERT_EQ(pieces->nodes.size(), 3u);
    for (const krLevelMeshNode& node : pieces->nodes)
    {
        SCOPED_TRACE(node.name.ToUtf8());
        const auto [low, high] = DemoDrawnExtent(data, node);
        if (node.name.StartsWithW(u"RUIN"))
        {
            EXPECT_EQ(low.y, 0.0f);
            EXPECT_LE(high.y, 0.5f);
            EXPECT_EQ(high.x - low.x, 20.0f);
            continue;
        }
        const krVertex& half = node.box.halfExtents;
        EXPECT_EQ(half.x, 5.0f);
        for (const auto& [lowAxis, highAxis, halfAxis] :
             {std::tuple{low.x, high.x, half.x}, std::tuple{low.y, high.y, half.y},
              std::tuple{low.z, high.z, half.z}})
        {
            EXPECT_EQ(lowAxis, -halfAxis);
            EXPECT_EQ(highAxis, halfAxis);
        }
    }
}

TEST(DemoWorldObjects, StreetLampsAndATrafficLightStandByTheStartLineClearOfTheGrid)
{
    VisLevelRig level(levelfile::DemoLevel());
    krWorldRender& render = *level.rig.layer->World->worldRender;
    const float side = levelfile::DemoLoopNode(levelfile::kDemoGridSide).x;
    const auto lamps = levelfile::DemoStartLamps();
    for (size_t i = 0; i < lamps.size(); ++i)
    {
        auto* post = dynamic_cast<krWorldObject*>(render.objects[6 + i]);
        ASSERT_NE(post, nullptr) << i;
        EXPECT_NE(post->collisionGeometry.GetGeometryHandle(), nullptr) << i;
        // The grid's places reach 110 units either side of the loop's side.
        EXPECT_GT(std::fabs(lamps[i].place.x - side), 110.0f + 1.0f) << i;
        krWorldObjectPlugin* plugin = post->GetPlugin();
        if (lamps[i].traffic)
        {
            auto* traffic = dynamic_cast<krTripleLightPlugin*>(plugin);
            ASSERT_NE(traffic, nullptr);
            // Green, amber and red from the bottom, on the post in the world.
            for (size_t lamp = 0; lamp < 3; ++lamp)
            {
                const krVertex at = traffic->GetLamp(lamp).position;
                EXPECT_NEAR(at.x, lamps[i].place.x - 1.0f, 1e-3f) << lamp;
                EXPECT_EQ(at.y, 30.0f + 4.0f * float(lamp)) << lamp;
                EXPECT_EQ(at.z, lamps[i].place.z) << lamp;
            }
            EXPECT_GT(traffic->GetLamp(0).colour[1], traffic->GetLamp(0).colour[0]);
            EXPECT_GT(traffic->GetLamp(2).colour[0], traffic->GetLamp(2).colour[1]);
            continue;
        }
        auto* street = dynamic_cast<krLightPlugin*>(plugin);
        ASSERT_NE(street, nullptr) << i;
        // Hung over the road's side of the post, shining down.
        const krVertex at = street->GetLamp(0).position;
        EXPECT_LT(std::fabs(at.x - side), std::fabs(lamps[i].place.x - side)) << i;
        EXPECT_EQ(at.y, 40.0f) << i;
        EXPECT_TRUE(street->GetLight(0)->enabled) << i;
    }
}

TEST(DemoWorldObjects, TheGroundTheBuildingTheCrateAndThePostsAreDrawnAsInstances)
{
    VisLevelRig level(levelfile::DemoLevel(), true);
    krGameLayer& layer = *level.rig.layer;
    krWorldRender& render = *layer.World->worldRender;
    // The broken crate's floor and halves draw from three pools of their own.
    ASSERT_EQ(render.vertexPools.size(), 8u);
    EXPECT_EQ(render.FreeInstanceBuffers(), 2u);
    level.rig.camera = krAddToScene(*layer.Scene, std::make_unique<krEntityCamera>(&layer));
    level.rig.camera->orientation = krQuaternion{0.0f, 1.0f, 0.0f, 0.0f};
    // Behind the crate in the first gate, looking along +z at the building.
    level.rig.camera->position = {-250.0f, 40.0f, -700.0f, 0.0f};
    level.rig.camera->Update();
    krPlayerSlot slot;
    slot.camera = level.rig.camera;
    layer.PlayerSlots.push_back(slot);
    // The world's deferred renderer and reflection draw the world again in
    // their own passes on the same device; this counts the world's own draws.
    for (int32_t classId : {krNewLighting::ClassId, krNewReflection::ClassId})
        if (krMessageReceiver* renderer = layer.Scene->FindEntityOfClass(classId))
            layer.Scene->DeleteEntity(renderer, false);
    gfx::Recorder& recorder = level.rig.video->GetDevice()->GetRecorder();
    recorder.Clear();
    level.rig.video->BeginScene();
    layer.Render();
    level.rig.video->EndScene();
    // One instanced draw of each (the sign, the crate and the three lamp posts
    // too), with the pools bound for instancing.
    size_t instanced = 0;
    for (const gfx::DrawRecord& draw : recorder.Draws())
        if (draw.state->streams[0].frequency & 0x40000000u) ++instanced;
    EXPECT_EQ(instanced, 5u);
    EXPECT_EQ(render.FreeInstanceBuffers(), 2u) << "every fill was released";
}

// The shadow passes draw a node's second list: the building, the sign, the
// blocks and the crate (whole and in pieces) cast the sun's shadows with the
// faces they are drawn with; the flat ground only receives them.
TEST(DemoWorldObjects, EveryObjectButTheGroundCastsShadowsWithItsOwnFaces)
{
    const krLevelData data = levelfile::DemoLevel();
    size_t casters = 0;
    for (const krLevelWorldMesh& mesh : data.meshes)
        for (const krLevelVariant& variant : mesh.variants)
            for (const krLevelDetailLevel& level : variant.levels)
                for (const krLevelMeshNode& node : level.nodes)
                {
                    const std::vector<krLevelDrawEntry>& drawn = node.entries[0];
                    const std::vector<krLevelDrawEntry>& shadow = node.entries[1];
                    if (node.name.Equals(krString(u"Ground")))
                    {
                        EXPECT_TRUE(shadow.empty());
                        continue;
                    }
                    ASSERT_FALSE(drawn.empty());
                    ASSERT_EQ(shadow.size(), drawn.size());
                    for (size_t i = 0; i < drawn.size(); ++i)
                    {
                        EXPECT_EQ(shadow[i].pool, drawn[i].pool);
                        EXPECT_EQ(shadow[i].material, drawn[i].material);
                        EXPECT_EQ(shadow[i].firstIndex, drawn[i].firstIndex);
                        EXPECT_EQ(shadow[i].indexCount, drawn[i].indexCount);
                    }
                    ++casters;
                }
    EXPECT_GE(casters, 5u) << "the building, the sign, the crate's three looks";
}

TEST(DemoWorldObjects, TheDemoAndAllSectionsLevelsCompileTheirVisibility)
{
    for (const krLevelData& data : {levelfile::DemoLevel(), levelfile::AllSectionsLevel()})
    {
        VisLevelRig level(data);
        level.AddNode({0.0f, 5.0f, -50.0f});
        level.AddNode({0.0f, 5.0f, 40.0f});
        CompileVisData(level.Scene(), true);
        EXPECT_EQ(level.Scene().compileCursor, 2);
        EXPECT_FALSE(level.Scene().visNodes[0]->entries.empty());
    }
}

} // namespace
