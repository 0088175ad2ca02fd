// The demo level's world objects as the run loads them: the ground and the
// building drawn through the instanced world render, the invisible wall and
// the slippery patch colliding; and the demo and all-sections levels compile
// their visibility.
#include "game/world/objects/krCollisionObject.h"
#include "game/world/objects/krWorldObject.h"
#include "game/world/vis/krVisCompile.h"
#include "tests/game/world/vis/krVisPrecomputeRig.h"
#include "tools/level/LevelFixtures.h"

#include <gtest/gtest.h>

namespace
{

TEST(DemoWorldObjects, TheWallCollidesUnseenAndThePatchIsSlippery)
{
    VisLevelRig level(levelfile::DemoLevel());
    krWorldRender& render = *level.rig.layer->World->worldRender;
    ASSERT_EQ(render.objects.size(), 4u);
    krWorldObjectBase& wall = *render.objects[2];
    EXPECT_EQ(wall.GetClassId(), krCollisionObject::ClassId);
    EXPECT_NE(wall.collisionGeometry.GetGeometryHandle(), nullptr);
    EXPECT_EQ(wall.HandlesMessage(krVisTest::ClassId), 0);
    auto& patch = static_cast<krWorldObject&>(*render.objects[3]);
    EXPECT_EQ(patch.surfFriction0, 0.5f);
    EXPECT_EQ(patch.surfFriction1, 0.5f);
    EXPECT_NE(patch.collisionGeometry.GetGeometryHandle(), nullptr);
}

TEST(DemoWorldObjects, TheGroundAndTheBuildingAreDrawnAsInstances)
{
    VisLevelRig level(levelfile::DemoLevel(), true);
    krGameLayer& layer = *level.rig.layer;
    krWorldRender& render = *layer.World->worldRender;
    ASSERT_EQ(render.vertexPools.size(), 2u);
    EXPECT_EQ(render.FreeInstanceBuffers(), 2u);
    level.rig.camera = new krEntityCamera(&layer);
    layer.Scene->AddEntity(level.rig.camera);
    level.rig.camera->orientation = krQuaternion{0.0f, 1.0f, 0.0f, 0.0f};
    level.rig.camera->position = {0.0f, 20.0f, -200.0f, 0.0f};
    level.rig.camera->Update();
    krPlayerSlot slot;
    slot.camera = level.rig.camera;
    layer.PlayerSlots.push_back(slot);
    gfx::Recorder& recorder = level.rig.video->GetDevice()->GetRecorder();
    recorder.Clear();
    level.rig.video->BeginScene();
    layer.Render();
    level.rig.video->EndScene();
    // One instanced draw of each, with the pools bound for instancing.
    size_t instanced = 0;
    for (const gfx::DrawRecord& draw : recorder.Draws())
        if (draw.state->streams[0].frequency & 0x40000000u) ++instanced;
    EXPECT_EQ(instanced, 2u);
    EXPECT_EQ(render.FreeInstanceBuffers(), 2u) << "every fill was released";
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
