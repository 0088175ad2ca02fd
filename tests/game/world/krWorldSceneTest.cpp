/*
 * Checks krWorldScene built without rendering: its shader parameter block and the entry pointers
 * into it, the stepper's defaults and damage table, which network and recording hooks each step
 * calls, how render passes send krRender to listed entities, how a camera pass pushes and restores
 * its constants and visible set even when nested, the pass values sent with visibility queries,
 * vis grid sizing, marker lookup, object creation and reflection-pass scope. RenderRecorder and
 * PairRecorder record what the scene sends them, and WorldRig gives each test a fresh world over
 * its own network scene.
 */
#include "game/world/krWorldScene.h"
#include "engine/core/scene/krListenerList.h"
#include "engine/net/krNetScene.h"
#include "engine/net/krSessionField.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/shaders/krShaderParamEntry.h"
#include "game/base/messages/krVisibilityMessages.h"
#include "game/camera/krCamera.h"
#include "game/world/krWorldParams.h"
#include "game/world/objects/krActionObject.h"
#include "game/world/objects/krCollisionObject.h"
#include "game/world/objects/krDestroyableObject.h"
#include "game/world/objects/krOcean.h"
#include "game/world/objects/krPhysicsPlatform.h"
#include "game/world/objects/krReflectionPass.h"
#include "game/world/objects/krSeaMine.h"
#include "game/world/objects/krSkarvolTrigger.h"
#include "game/world/objects/krWorldRender.h"
#include "game/world/objects/krWreckingBall.h"
#include "game/world/vis/krVisGrid.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krShaderParamValue.h"

#include <gtest/gtest.h>
#include <ode/ode.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// A world set up without rendering over its own scene.
struct WorldRig
{
    // The optional callback edits the step targets before the world is constructed, which is how a
    // test attaches an engine and network hooks.
    explicit WorldRig(const std::function<void(krWorldStepTargets&)>& more = {})
    {
        krWorldStepTargets targets;
        // Hands the world this rig's scene; after setup the session field holds that same pointer.
        targets.sessionScene = [this] { return &scene; };
        targets.gameScene = &gameScene;
        if (more) more(targets);
        world = std::make_unique<krWorldScene>(NoRunningGame(), nullptr, true, targets);
        world->SetUp(true);
    }

    // Declared before world, so the scene and session field are built before the world and
    // destroyed after it.
    krNetScene scene;
    krSessionField<krNetScene*> gameScene;
    std::unique_ptr<krWorldScene> world;
};

// Keeps each krRender payload; may run a pass of its own from the handler.
class RenderRecorder : public krMessageReceiver
{
    KR_CLASS(RenderRecorder, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<RenderRecorder>& messages)
    {
        messages.Handle<krRender, &RenderRecorder::OnRender>();
    }
    // Records the payload, its size and, when a world is attached, the ViewProj value and current
    // visible set at dispatch time; with a nested camera it then runs a second visible-set pass
    // from inside the handler.
    void OnRender(const krRenderContext& render, int32_t size, int32_t, int32_t)
    {
        payloads.push_back(render);
        sizes.push_back(size);
        if (world) viewProj.push_back(ShaderParamValue(world->params, u"ViewProj"));
        if (world) currentSets.push_back(world->currentVisibleSet);
        if (!nested || !world) return;
        // Detaching the world for the inner pass keeps this recorder from recording or nesting
        // again if the inner set reaches it; the pointer is restored once the pass returns.
        krWorldScene* inner = std::exchange(world, nullptr);
        // Value-initialised, so only the camera differs from a default payload.
        krRenderContext shadow{};
        shadow.camera = nested;
        inner->RenderVisibleSet(shadow, &nestedSet);
        world = inner;
    }

    krWorldScene* world = nullptr;
    krCamera* nested = nullptr;
    krVisibleSet nestedSet;
    std::vector<krRenderContext> payloads;
    std::vector<int32_t> sizes;
    std::vector<std::vector<float>> viewProj;
    std::vector<krVisibleSet*> currentSets;
};

TEST(krWorldScene, TheBlockHoldsItsParametersAndNoTextureWithoutRendering)
{
    WorldRig rig;
    krShaderParams& params = rig.world->params;
    for (const char16_t* name : {u"World", u"PrevWorld", u"View", u"Proj", u"ViewProj", u"CamPos", u"ViewPos",
                                 u"ViewRot", u"InvViewRot", u"DeformCount"})
    {
        krShaderParamEntry* entry = nullptr;
        EXPECT_TRUE(params.FindById(krShaderParams::IdOf(krString(name)), &entry))
            << std::string(name, name + 3);
    }
    krShaderParamEntry* tex1 = nullptr;
    EXPECT_FALSE(params.FindById(krShaderParams::IdOf(krString(u"Tex1")), &tex1));
    EXPECT_EQ(ShaderParamValue(params, u"DeformCount"), std::vector<float>{0.0f});
}

TEST(krWorldScene, ItsEntriesAreThoseOfItsOwnBlock)
{
    const auto entryOf = [](const krShaderParams& params, const char16_t* name)
    {
        krShaderParamEntry* entry = nullptr;
        params.FindById(krShaderParams::IdOf(krString(name)), &entry);
        return entry;
    };
    {
        WorldRig rig;
        krShaderParams& params = rig.world->params;
        const krWorldParamEntries& e = rig.world->paramEntries;
        // Each named entry pointer must be the very entry the block finds by that name.
        const std::pair<krShaderParamEntry*, const char16_t*> entries[] = {
            {e.world, u"World"},     {e.prevWorld, u"PrevWorld"}, {e.view, u"View"},
            {e.proj, u"Proj"},       {e.viewProj, u"ViewProj"},   {e.camPos, u"CamPos"},
            {e.viewPos, u"ViewPos"}, {e.viewRot, u"ViewRot"},     {e.invViewRot, u"InvViewRot"}};
        for (const auto& [entry, name] : entries)
            EXPECT_EQ(entry, entryOf(params, name)) << std::string(name, name + 4);
        // What a renderer sets through an entry is the block's value.
        const krMatrix34 placed = krMatrix34::Identity;
        // Identity's first element is 1, so reading the block back shows the write went through
        // the entry.
        e.world->SetData(&placed, int32_t(sizeof(placed)));
        EXPECT_EQ(ShaderParamValue(params, u"World").at(0), 1.0f);
    }
}

TEST(krWorldScene, TheStepperStartsWithDefaultGravityAndFillsTheDamageTable)
{
    WorldRig rig;
    EXPECT_EQ(rig.world->speedMultiplier, 1);
    EXPECT_EQ(rig.world->stepIndex, 0);
    EXPECT_EQ(rig.world->accumulator, 0.0f);
    EXPECT_EQ(rig.gameScene.Get(), &rig.scene);
    EXPECT_EQ(rig.scene.GetNextEntityId(), 1003u);
    dVector3 gravity;
    dWorldGetGravity(rig.world->physicsWorld.odeWorld, gravity);
    EXPECT_FLOAT_EQ(float(gravity[1]), -196.2f);
    EXPECT_EQ(gravity[0], 0.0);
    // Every case passes 10, so each expectation is that cell's result: kind 2, row 1 returns the
    // full 10 and kind 1, row 3 returns 1.25.
    const struct
    {
        float amount;
        int32_t kind;
        int32_t row;
        float expected;
    } cases[] = {
        {10.0f, 2, 1, 10.0f},
        {10.0f, 1, 3, 1.25f},
        {10.0f, 4, 5, 0.0f},
        {10.0f, 3, 0, 0.0f},
        {10.0f, 3, 2, 0.0f},
        {10.0f, 3, 4, 0.0f},
        {10.0f, 6, 6, 1.25f},
        {10.0f, 0, 1, 0.0f},
        // Outside the table.
        {10.0f, 8, 1, 0.0f},
        {10.0f, -1, 1, 0.0f},
        {10.0f, 2, 7, 0.0f},
        {10.0f, 2, -1, 0.0f},
    };
    // Kind 8, row 7 and any negative value return 0, while kind 6 and row 6 are still inside the
    // table.
    for (const auto& c : cases)
        EXPECT_EQ(rig.world->damageFactors.Scale(c.amount, c.kind, c.row), c.expected)
            << c.kind << " " << c.row;
}

TEST(krWorldScene, EveryStepServesTheNetworkAlsoWhilePaused)
{
    krEngine engine;
    std::vector<std::string> calls;
    WorldRig rig(
        [&](krWorldStepTargets& targets)
        {
            targets.engine = &engine;
            targets.receiveNetwork = [&calls] { calls.emplace_back("receive"); };
            targets.flushNetwork = [&calls] { calls.emplace_back("flush"); };
            targets.advanceRecording = [&calls](float) { calls.emplace_back("step"); };
        });
    // Each call advances exactly one step; the unpaused step calls receive, step and flush, while
    // the paused one drops only the recording step.
    for (bool paused : {false, true})
    {
        engine.SetFlag(krEngineFlag::InternalPause, paused);
        EXPECT_EQ(rig.world->Advance(rig.world->GetStepLength()), 1);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"receive", "step", "flush", "receive", "flush"}));
}

TEST(krWorldScene, PassesCarryTheirIndexAndBitToEveryListedEntity)
{
    WorldRig rig;
    RenderRecorder visible;
    RenderRecorder grouped;
    RenderRecorder plain;
    krVisibleSet set;
    // The set mixes a plain visible entity, a group carrying sub-item ids and null entries in both
    // lists; the plain-render list is reached as well.
    set.visible = {&visible, nullptr};
    set.groups = {{&grouped, {7u, 9u}}, {nullptr, {1u}}};
    rig.world->racingScene->plainRender.push_back(&plain);
    ConsoleCapture console;
    // Start 2 and count 3 give passes 2, 3 and 4, whose bits 1 << pass are 4, 8 and 16, i.e. 4u <<
    // i.
    const int32_t range[2] = {2, 3};
    rig.world->RenderPasses(nullptr, range, &set);
    ASSERT_EQ(visible.payloads.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(visible.payloads[i].pass, int32_t(2 + i));
        EXPECT_EQ(visible.payloads[i].passBit, 4u << i);
        EXPECT_TRUE(visible.payloads[i].subItems.empty());
        EXPECT_EQ(visible.sizes[i], int32_t(sizeof(krRenderContext)));
    }
    ASSERT_EQ(grouped.payloads.size(), 3u);
    // Only grouped entities receive sub-items.
    EXPECT_EQ(grouped.payloads[0].subItems, (std::vector<uint32_t>{7u, 9u}));
    EXPECT_EQ(plain.payloads.size(), 3u);
    // Two null entries per pass.
    EXPECT_EQ(console.Count(u"Invalid entity in scene"), 6);
    // Without a camera nothing was pushed.
    EXPECT_TRUE(ShaderParamValue(rig.world->params, u"View").empty());

    // A count of 0 sends nothing.
    const int32_t none[2] = {5, 0};
    rig.world->RenderPasses(nullptr, none, &set);
    // Pass 33 gives bit 2, the same bit as pass 1, and is the last payload recorded.
    const int32_t wrapped[2] = {33, 1};
    rig.world->RenderPasses(nullptr, wrapped, &set);
    EXPECT_EQ(visible.payloads.back().passBit, 2u);
}

TEST(krWorldScene, ACameraPassPushesItsConstantsAndRestoresThemAfterwardsAlsoWhenNested)
{
    WorldRig rig;
    krWorldScene& world = *rig.world;
    krCamera camera;
    camera.view = krMatrix34::Identity;
    camera.view.m[0][3] = 1.0f;
    camera.view.m[1][3] = 2.0f;
    camera.view.m[2][3] = 3.0f;
    // Projection elements run 0 to 15 in row-major order, so P(i,j) = 4i + j.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            camera.projection.m[i][j] = float(i * 4 + j);
    krCamera shadowCamera;
    shadowCamera.projection = krMatrix44::Identity;
    shadowCamera.view = krMatrix34::Identity;

    // Only the first element is 9 and the rest are 0; the 64 bytes are the 16 floats.
    const float before[16] = {9.0f};
    world.params.SetData(krShaderParams::IdOf(krString(u"ViewProj")), before, 64);
    RenderRecorder outer;
    outer.world = &world;
    outer.nested = &shadowCamera;
    RenderRecorder inner;
    inner.world = &world;
    // The outer recorder's handler renders this set with the identity shadow camera while the
    // outer pass is still running.
    outer.nestedSet.visible = {&inner};
    krVisibleSet set;
    set.visible = {&outer};
    // Saved so the test can see the pass put the previous set back.
    krVisibleSet* previous = &world.mainVisibleSet;
    world.currentVisibleSet = previous;

    krRenderContext payload{};
    payload.camera = &camera;
    world.RenderVisibleSet(payload, &set);

    ASSERT_EQ(outer.viewProj.size(), 1u);
    // P x V4: element (0, 3) = P(0,0) * 1 + P(0,1) * 2 + P(0,2) * 3 + P(0,3).
    EXPECT_EQ(outer.viewProj[0][3], 0.0f + 2.0f + 6.0f + 3.0f);
    // Index 5 is element (1,1); the view's rotation is identity, so it equals P(1,1) = 5.
    EXPECT_EQ(outer.viewProj[0][5], 5.0f);
    EXPECT_EQ(outer.currentSets[0], &set);
    // The nested pass saw its own constants and set, the outer one got them back.
    ASSERT_EQ(inner.viewProj.size(), 1u);
    // The shadow camera's identity matrices give an identity ViewProj: 1, then 0 along the first
    // row.
    EXPECT_EQ(inner.viewProj[0][0], 1.0f);
    EXPECT_EQ(inner.viewProj[0][1], 0.0f);
    EXPECT_EQ(inner.currentSets[0], &outer.nestedSet);
    // Back to the 9 written before the pass, with View and CamPos empty as they started.
    EXPECT_EQ(ShaderParamValue(world.params, u"ViewProj")[0], 9.0f);
    EXPECT_TRUE(ShaderParamValue(world.params, u"View").empty());
    EXPECT_TRUE(ShaderParamValue(world.params, u"CamPos").empty());
    EXPECT_EQ(world.currentVisibleSet, previous);
    ASSERT_NE(world.worldRender, nullptr);
    EXPECT_EQ(world.worldRender->currentGrid, nullptr);
    // No fill stays open, outer or nested.
    EXPECT_EQ(set.grid.currentBuffer, nullptr);
    EXPECT_EQ(outer.nestedSet.grid.currentBuffer, nullptr);
}

// Notes the pair and key of every krVisTest.
class PairRecorder : public krMessageReceiver
{
    KR_CLASS(PairRecorder, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<PairRecorder>& messages)
    {
        messages.Handle<krVisTest, &PairRecorder::OnVisTest>();
    }
    // Stores both pass values and the key, then reports the entity visible.
    void OnVisTest(krVisTest& test)
    {
        pairs.push_back({test.passValues[0], test.passValues[1], test.passKey});
        test.visible = 1;
    }
    std::vector<std::array<int32_t, 3>> pairs;
};

TEST(krWorldScene, QueriesForwardThePair1And31WhateverTheCallerPasses)
{
    WorldRig rig;
    krWorldScene& world = *rig.world;
    PairRecorder recorder;
    world.racingScene->visTest.push_back(&recorder);
    const int32_t pair[2] = {0, 1};
    krVisibleSet set;
    std::vector<krMessageReceiver*> none;
    // With an empty candidate list Query sends no test; the three recorded triples come from the
    // two QueryView calls and QueryMarked.
    world.Query(nullptr, pair, &set, &none, false);
    world.QueryView(nullptr, pair, 4, &set);
    krVisNode node;
    world.activeVisNode = &node;
    // With an active vis node the forwarded pair is still {1, 31} and the key is the 5 passed in.
    world.QueryView(nullptr, pair, 5, &set);
    std::vector<krMessageReceiver*> candidates = {&recorder};
    world.QueryMarked(nullptr, pair, &set, &candidates, nullptr, 0, 0, false, false);
    using Seen = std::array<int32_t, 3>;
    EXPECT_EQ(recorder.pairs, (std::vector<Seen>{{1, 31, 4}, {1, 31, 5}, {1, 31, 0}}));
    ASSERT_NE(world.worldRender, nullptr);
    EXPECT_EQ(world.worldRender->currentGrid, nullptr);

    // A camera's frame empties the main set's batches and sets the camera
    // parameters; without a camera the parameters stay as they are.
    krWorldRender& render = *world.GetWorldRender();
    krWorldDrawEntry entry;
    render.vertexPools.resize(1);
    render.vertexPools[0].materials.resize(1);
    render.vertexPools[0].materials[0].drawItems = {&entry};
    // One pool, one material and one draw item size the grid to a single cell at [0][0][0].
    world.SizeVisGrid(&world.mainVisibleSet.grid);
    const krMatrix34 stale = krMatrix34::Identity;
    world.mainVisibleSet.grid.columns[0].rows[0][0].transforms = {&stale};
    world.mainVisibleSet.grid.instanceCount = 1;
    // Start 0 and count 32 cover every pass bit.
    const int32_t all[2] = {0, 32};
    // Called with no camera: the main set's cell and instance count are emptied, yet Timer stays
    // unset.
    world.RenderCamera(nullptr, all, &world.mainVisibleSet);
    EXPECT_TRUE(world.mainVisibleSet.grid.columns[0].rows[0][0].transforms.empty());
    EXPECT_EQ(world.mainVisibleSet.grid.instanceCount, 0);
    EXPECT_TRUE(ShaderParamValue(world.params, u"Timer").empty());
    krCamera camera;
    camera.position = {1.0f, 2.0f, 3.0f, 0.0f};
    // With a camera, its position reaches the world render and Timer gets a value.
    world.RenderCamera(&camera, all, &world.mainVisibleSet);
    EXPECT_EQ(render.GetCameraPosition().z, 3.0f);
    EXPECT_FALSE(ShaderParamValue(world.params, u"Timer").empty());
}

TEST(krWorldScene, TheVisGridFollowsTheWorldRendersBatchLayoutAndKeepsItsCells)
{
    WorldRig rig;
    krWorldRender& render = *rig.world->GetWorldRender();
    krWorldDrawEntry entries[3];
    // Pools map to columns, materials to rows and draw items to cells; the second pool has no
    // materials, so its column has no rows.
    render.vertexPools.resize(2);
    render.vertexPools[0].materials.resize(2);
    render.vertexPools[0].materials[0].drawItems = {&entries[0], &entries[1]};
    render.vertexPools[0].materials[1].drawItems = {&entries[2]};
    krVisGrid grid;
    rig.world->SizeVisGrid(&grid);
    ASSERT_EQ(grid.columns.GetCount(), 2u);
    ASSERT_EQ(grid.columns[0].rows.GetCount(), 2u);
    EXPECT_EQ(grid.columns[0].rows[0].GetCount(), 2u);
    EXPECT_EQ(grid.columns[0].rows[1].GetCount(), 1u);
    EXPECT_EQ(grid.columns[1].rows.GetCount(), 0u);
    EXPECT_EQ(grid.layer, nullptr);
    // A marked cell shows whether re-sizing keeps existing cells.
    grid.columns[0].rows[0][1].startIndex = 5;
    render.vertexPools[0].materials[0].drawItems.push_back(&entries[2]);
    rig.world->SizeVisGrid(&grid);
    // After a third item joins material 0, cell 1 keeps its start index 5 and the new cell 2
    // starts at -1.
    EXPECT_EQ(grid.columns[0].rows[0][1].startIndex, 5);
    EXPECT_EQ(grid.columns[0].rows[0][2].startIndex, -1);
}

TEST(krWorldScene, MarkersAreFoundByPrefixInAnyCase)
{
    WorldRig rig;
    krWorldScene& world = *rig.world;
    // The first three fields are name, position and target, which FindMarker reads back.
    world.markers = {
        {krString(u"CAM1"), {1.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 4.0f, 1.0f}, {}},
        {krString(u"CAMX"), {2.0f, 2.0f, 2.0f, 1.0f}, {2.0f, 2.0f, 2.0f, 1.0f}, {}},
        {krString(u"vis_3"), {0.0f, 3.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, {}},
    };
    krString name;
    krVertex position, target, direction;
    // The return value is the matched marker's 1-based place in the list, and name receives the
    // rest of the name after the prefix.
    EXPECT_EQ(world.FindMarker(krString(u"CAM"), name, position, target, direction, 0), 1);
    EXPECT_EQ(name.View(), u"1");
    EXPECT_EQ(position.x, 1.0f);
    EXPECT_EQ(target.z, 4.0f);
    // position - target, normalised.
    EXPECT_FLOAT_EQ(direction.z, -1.0f);
    EXPECT_EQ(direction.w, 0.0f);
    // The index argument picks the nth match: 1 finds CAMX, the second marker, and 2 finds none.
    EXPECT_EQ(world.FindMarker(krString(u"CAM"), name, position, target, direction, 1), 2);
    EXPECT_EQ(name.View(), u"X");
    EXPECT_EQ(direction.z, -1.0f); // coinciding points
    EXPECT_EQ(direction.x, 0.0f);
    EXPECT_EQ(world.FindMarker(krString(u"CAM"), name, position, target, direction, 2), -1);
    EXPECT_EQ(name.View(), u"X");
    // Lower-case vis_3 matches VIS as the third marker; its direction (0,3,0) - (0,0,0) normalises
    // to y 1.
    EXPECT_EQ(world.FindMarker(krString(u"VIS"), name, position, target, direction, 0), 3);
    EXPECT_EQ(name.View(), u"_3");
    EXPECT_FLOAT_EQ(direction.y, 1.0f);
    // When no marker matches at all, name becomes the prefix, position x is 0 and direction points
    // along +z; after running past the last CAM match above, name kept X.
    EXPECT_EQ(world.FindMarker(krString(u"SOUND"), name, position, target, direction, 0), -1);
    EXPECT_EQ(name.View(), u"SOUND");
    EXPECT_EQ(position.x, 0.0f);
    EXPECT_EQ(direction.z, 1.0f);
}

TEST(krWorldScene, TheCreatorsMakeTheNineLevelClassesWithTheirMaps)
{
    const int32_t ids[] = {krWorldObject::ClassId,  krCollisionObject::ClassId, krDestroyableObject::ClassId,
                           krActionObject::ClassId, krSkarvolTrigger::ClassId,  krWreckingBall::ClassId,
                           krSeaMine::ClassId,      krOcean::ClassId,           krPhysicsPlatform::ClassId};
    for (int32_t id : ids)
    {
        std::unique_ptr<krWorldObjectBase> object = krWorldScene::CreateWorldObject(NoRunningGame(), id);
        ASSERT_NE(object, nullptr) << id;
        EXPECT_EQ(object->GetClassId(), id);
        // The collision object stands on the base alone.
        EXPECT_EQ(object->IsKindOf(krWorldObject::ClassId), id != krCollisionObject::ClassId);
        EXPECT_TRUE(object->IsKindOf(krWorldObjectBase::ClassId));
    }
    // A class id outside the nine returns null.
    EXPECT_EQ(krWorldScene::CreateWorldObject(NoRunningGame(), krCamera::ClassId), nullptr);

    std::unique_ptr<krWorldObjectBase> trigger =
        krWorldScene::CreateWorldObject(NoRunningGame(), krSkarvolTrigger::ClassId);
    auto& skarvol = static_cast<krSkarvolTrigger&>(*trigger);
    for (int32_t message : {krGameReset::ClassId, krTriangleContact::ClassId, krAddEntityListener::ClassId,
                            krDelEntityListener::ClassId})
        EXPECT_EQ(skarvol.HandlesMessage(message), 1) << message;
    std::unique_ptr<krWorldObjectBase> ocean =
        krWorldScene::CreateWorldObject(NoRunningGame(), krOcean::ClassId);
    EXPECT_EQ(ocean->HandlesMessage(krTriangleContact::ClassId), 1);
    EXPECT_EQ(ocean->HandlesMessage(krGameReset::ClassId), 1) << "the world object's";
    EXPECT_FALSE(ocean->IsKindOf(krActionObject::ClassId));
    krPropertyTable properties;
    // The Type property is given as the string "4" and read into actionType as the integer 4.
    properties.Set(krString(u"Type"), krString(u"4"));
    ocean->ReadParameters(properties);
    EXPECT_EQ(static_cast<krOcean&>(*ocean).actionType, 4);
}

TEST(krWorldScene, AReflectionPassMarksOnlyItsOwnWorldAndEndsWithIt)
{
    WorldRig first;
    WorldRig second;
    ASSERT_NE(first.world->worldRender, nullptr);
    ASSERT_NE(second.world->worldRender, nullptr);
    {
        // The mark lasts for the pass object's scope, and the other world stays unmarked
        // throughout.
        const krReflectionPass pass(first.world.get());
        EXPECT_TRUE(DrawsReflection(first.world->worldRender));
        EXPECT_FALSE(DrawsReflection(second.world->worldRender)) << "another world draws no reflection";
    }
    EXPECT_FALSE(DrawsReflection(first.world->worldRender));
    // A pass over a null world can be made, and DrawsReflection of null reports false.
    const krReflectionPass worldless(static_cast<krWorldScene*>(nullptr));
    EXPECT_FALSE(DrawsReflection(nullptr));
}

} // namespace
