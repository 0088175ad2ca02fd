/*
 * Tests loading a level file into a game layer and checks what the build makes from it: render
 * tables, world objects, nets, trams, animators, foliage, ambient sounds and collision views.
 * LevelRig writes the level bytes into an in-memory file system as Maps\\World.KRW, builds a
 * LayerRig with or without video and runs one LoadStep. Entities filters the layer's scene by
 * class id. Digest turns the render tables and the device's buffer bytes into one string, so
 * windowed and windowless loads can be compared exactly. Most tests change a levelfile fixture and
 * read back counts, pointers and console lines.
 */
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/physics/world/krTriMeshGeometry.h"
#include "engine/video/krTexture.h"
#include "engine/video/shaders/krShader.h"
#include "engine/video/shaders/krShaderParamEntry.h"
#include "engine/video/shaders/krShaderStyleIds.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/base/krGameLookups.h"
#include "game/fx/environment/krFoliage.h"
#include "game/world/krAmbientSound.h"
#include "game/world/krDecoObject.h"
#include "game/world/krWorldGeometry.h"
#include "game/world/krWorldGeometryView.h"
#include "game/roadnets/krCarNet.h"
#include "game/roadnets/krConnectionNet.h"
#include "game/roadnets/krRoadGraph.h"
#include "game/world/objects/krTram.h"
#include "game/world/objects/krWorldObject.h"
#include "game/world/objects/krWorldObjectAnimator.h"
#include "game/world/objects/krWorldRender.h"
#include "game/world/vis/krVisGrid.h"
#include "tests/game/root/layer/krGameLayerTestRig.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krTestFileSystem.h"
#include "tests/support/krVideoTestRig.h"
#include "tools/level/LevelFixtures.h"
#include "tools/level/LevelWriter.h"
#include "tools/mesh/MeshWriter.h"
#include "tools/sound/SoundWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace
{
// A layer whose level file holds the bytes; built with or without a window.
struct LevelRig
{
    // files is declared before rig, so the file system is built before the layer that reads it.
    // Member order decides this, not the order of the initialiser list.
    LevelRig(const std::vector<uint8_t>& bytes, bool withVideo)
        : files(Mount(bytes)), rig(true, false, withVideo)
    {
        // Runs one load step. The tests then read the built world directly.
        rig.layer->LoadStep();
    }
    explicit LevelRig(const krLevelData& level, bool withVideo = false)
        : LevelRig(levelfile::WriteLevel(level).bytes, withVideo)
    {
    }

    krWorldScene& World() const { return *rig.layer->World; }
    krWorldRender& Render() const { return *World().worldRender; }
    // Takes every entity GetEntitiesHandling returns for 0 and keeps those that IsKindOf accepts
    // as T, in the order the scene returns them.
    template <class T> std::vector<T*> Entities() const
    {
        std::vector<krMessageReceiver*> all;
        rig.layer->Scene->GetEntitiesHandling(all, 0);
        std::vector<T*> found;
        for (krMessageReceiver* entity : all)
            if (entity->IsKindOf(T::ClassId)) found.push_back(static_cast<T*>(entity));
        return found;
    }

    static std::unique_ptr<MemoryFileSystem> Mount(const std::vector<uint8_t>& bytes)
    {
        auto files = std::make_unique<MemoryFileSystem>();
        files->Put(u"Maps\\World.KRW", std::string(bytes.begin(), bytes.end()));
        return files;
    }

    std::unique_ptr<MemoryFileSystem> files;
    LayerRig rig;
};

std::string Bytes(const void* data, size_t size)
{
    // A null pointer becomes a marker text, so a missing buffer still changes the digest instead
    // of being skipped.
    return data ? std::string(static_cast<const char*>(data), size) : std::string("<none>");
}

// The tables and the bytes the device holds, as one text.
std::string Digest(const LevelRig& level)
{
    krWorldRender& render = level.Render();
    std::string text;
    for (const std::unique_ptr<krTexture>& texture : render.textures)
    {
        text += texture
                    ? std::to_string(texture->GetFormat()) + "/" + std::to_string(texture->GetLevelCount())
                    : std::string("null");
        if (texture && texture->GetType() == krTexture::kTexture2DKind)
        {
            // Only 2D textures are locked, and the first 64 bytes of the locked rect join the
            // text.
            const krLockedRect locked = texture->Lock(nullptr, 0);
            text += Bytes(locked.Bits, 64);
            texture->Unlock(0);
        }
    }
    for (uint32_t word : render.vectorParameters)
        text += std::to_string(word) + ",";
    for (const krWorldVertexPool& pool : render.vertexPools)
    {
        if (krVertexBuffer* buffer = pool.vertexBuffer.get())
        {
            // The vertex bytes are count × stride. Indices are taken as two bytes each.
            text += Bytes(buffer->Lock({0, buffer->VertexCount}, 0),
                          size_t(buffer->VertexCount * buffer->Stride));
            buffer->Unlock();
        }
        if (krIndexBuffer* buffer = pool.indexBuffer.get())
        {
            text += Bytes(buffer->Lock({0, buffer->IndexCount}, 0), size_t(buffer->IndexCount) * 2);
            buffer->Unlock();
        }
        // Each draw item adds its item index and index count, so a change in count or order
        // changes the digest.
        for (const krWorldMaterial& material : pool.materials)
            for (const krWorldDrawEntry* item : material.drawItems)
                text += std::to_string(item->itemIndex) + ":" + std::to_string(item->indexCount) + ";";
    }
    for (const krMatrix34& transform : render.transforms)
        text += Bytes(&transform, sizeof(krMatrix34));
    // Adds the class name, then + or - for whether collision geometry was made.
    for (krWorldObjectBase* object : render.objects)
        text += object->GetClassName().ToUtf8() + (object->collisionGeometry.GetGeometryHandle() ? "+" : "-");
    return text;
}

TEST(LevelBuild, WindowedAndWindowlessLoadsGiveTheSameTablesAndBytes)
{
    // The same bytes are loaded twice, first without a video device and then with one.
    const std::vector<uint8_t> bytes = levelfile::WriteLevel(levelfile::AllSectionsLevel()).bytes;
    const LevelRig windowless(bytes, false);
    ASSERT_EQ(windowless.rig.engine.GetVideo(), nullptr);
    const std::string expected = Digest(windowless);
    const LevelRig windowed(bytes, true);
    ASSERT_NE(windowed.rig.engine.GetVideo(), nullptr);
    EXPECT_EQ(Digest(windowed), expected);
    // All of this level's geometry ends up in one vertex pool.
    EXPECT_EQ(windowed.Render().vertexPools.size(), 1u);
}

TEST(LevelBuild, AllSectionsBecomeTheirObjects)
{
    const LevelRig level(levelfile::AllSectionsLevel());
    krWorldScene& world = level.World();
    krWorldRender& render = level.Render();

    // Two descriptions leave the slot empty; one cube description fills it.
    ASSERT_EQ(render.textures.size(), 4u);
    // Slot 0 holds a texture and slot 2 stays empty. Slot 3 holds the cube texture.
    EXPECT_NE(render.textures[0], nullptr);
    EXPECT_EQ(render.textures[2], nullptr);
    ASSERT_NE(render.textures[3], nullptr);
    EXPECT_EQ(render.textures[3]->GetType(), krTexture::kCubeKind);

    // The second node's entry is the first draw item of the second material.
    const std::vector<krWorldMaterial>& materials = render.vertexPools[0].materials;
    ASSERT_EQ(materials.size(), 2u);
    ASSERT_EQ(materials[1].drawItems.size(), 1u);
    EXPECT_EQ(materials[1].drawItems[0]->itemIndex, 0);
    // The material's draw item is the very entry in the mesh's draw lists, not a copy.
    EXPECT_EQ(materials[1].drawItems[0], &render.meshes[1].variants[1][1][0].drawLists[0][0]);
    // The plain and instanced shaders are separate objects, and both must receive the binding.
    EXPECT_NE(materials[0].shader, materials[0].instancedShader);
    // The bindings reach the shaders' own parameters, found by their names.
    for (krShader* shader : {materials[0].shader.get(), materials[0].instancedShader.get()})
    {
        ASSERT_NE(shader, nullptr);
        krShaderParamEntry* tex0 = nullptr;
        // The parameter is looked up by the hash of its name's bytes, and both shaders must hold
        // texture slot 0.
        ASSERT_TRUE(shader->FindById(krString(u"Tex0").HashBytes(), &tex0));
        EXPECT_EQ(tex0->GetTexture(), render.textures[0].get());
    }
    EXPECT_EQ(render.meshes[1].variants[1][1][0].parameters.Get(u"Lit").GetInt(0), 1);

    // Parents, an unknown class made a plain object, shared transforms and data.
    ASSERT_EQ(render.objects.size(), 4u);
    EXPECT_EQ(render.objects[2]->parentObject, render.objects[1]);
    EXPECT_EQ(render.objects[3]->parentObject, render.objects[0]);
    EXPECT_EQ(render.objects[2]->GetClassId(), krWorldObject::ClassId);
    // Objects 0 and 3 carry equal transforms.
    EXPECT_EQ(render.objects[0]->transform, render.objects[3]->transform);
    for (krWorldObjectBase* object : render.objects)
    {
        EXPECT_EQ(object->collisionGeometry.GetData(), object->mesh->triangles);
        EXPECT_EQ(object->worldRender, &render);
        // Its parameters were read.
        EXPECT_EQ(object->foliageMask, 0x0000FFFFu);
    }
    // 37 indices make 12 triangles.
    EXPECT_EQ(render.objects[1]->mesh->triangles->GetIndices().size(), 12u);

    const std::vector<krWorldObjectAnimator*> animators = level.Entities<krWorldObjectAnimator>();
    ASSERT_EQ(animators.size(), 1u);
    EXPECT_EQ(animators[0]->target, render.objects[2]);
    // "Rotate" alone is no step.
    EXPECT_TRUE(animators[0]->steps.empty());

    // Visibility: every node, then the accepted route.
    ASSERT_NE(world.worldGeometry, nullptr);
    krRacingScene& racing = *world.racingScene;
    // The first of the five level objects is the first world object, and the fifth is decoration
    // A.
    ASSERT_EQ(racing.levelObjects.size(), 5u);
    EXPECT_EQ(racing.levelObjects[0], render.objects[0]);
    const auto* deco = static_cast<krDecoObject*>(racing.levelObjects[4]);
    EXPECT_EQ(deco->name.ToUtf8(), "A");
    EXPECT_EQ(deco->GetStaticModel()->GetParams().GetParent(), &world.params);
    // Entity ids for the level start at the first world object's id.
    EXPECT_EQ(racing.baseEntityId, render.objects[0]->GetEntityId());
    // The route that is too short is reported once and left out.
    EXPECT_EQ(level.rig.console.Count(u"Too short decoroute detected"), 1);
    EXPECT_EQ(render.currentGrid, &world.mainVisibleSet.grid);
    // The main visible set's grid becomes the render's current grid, with a single column.
    EXPECT_EQ(world.mainVisibleSet.grid.columns.GetCount(), 1u);

    // Graphs, foliage, markers, tracks and one five-car tram.
    ASSERT_NE(level.rig.layer->LevelNets, nullptr);
    krCarNet* ai = level.rig.layer->LevelNets->CarNet;
    ASSERT_NE(ai, nullptr);
    // The AI net is coloured red and the traffic net green, which tells the two apart.
    EXPECT_EQ(ai->Colour.r, 1.0f);
    EXPECT_EQ(ai->Colour.g, 0.0f);
    ASSERT_NE(level.rig.layer->LevelNets->TrafficNet, nullptr);
    EXPECT_EQ(level.rig.layer->LevelNets->TrafficNet->Colour.g, 1.0f);
    EXPECT_EQ(level.Entities<krRoadGraph>()[0]->Nodes.GetCount(), 3u);
    EXPECT_EQ(level.Entities<ConnectionNet>()[0]->Nodes.GetCount(), 4u);
    EXPECT_EQ(level.Entities<krFoliage>().size(), 1u);
    ASSERT_EQ(world.markers.size(), 2u);
    EXPECT_EQ(world.markers[1].name.ToUtf8(), "CAM1");
    ASSERT_EQ(world.tramSegments.size(), 2u);
    EXPECT_TRUE(world.tramSegments[1].hasPredecessor);
    const std::vector<krTram*> trams = level.Entities<krTram>();
    ASSERT_EQ(trams.size(), 5u);
    // Rear, three centre cars and front, end to end; only the middle one sounds.
    for (size_t k = 0; k < trams.size(); ++k)
    {
        // Only the car at index 2, the middle of five, gets an engine sound.
        EXPECT_EQ(trams[k]->engineSound != nullptr, k == 2) << k;
        EXPECT_EQ(trams[k]->startSegment, &world.tramSegments[0]);
        EXPECT_EQ(trams[k]->startOffset, float(k)) << "cars of a model that is missing are one long";
    }
    // The demo's sound, then this level's.
    const std::vector<krAmbientSound*> sounds = level.Entities<krAmbientSound>();
    // The demo's emitter comes first, then the one from this level's data.
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0]->name.ToUtf8(), "Demo");
    EXPECT_EQ(sounds[1]->name.ToUtf8(), "Birds");
    EXPECT_EQ(sounds[1]->maxDistance, 20.0f);
}

TEST(LevelBuild, TheDemoLevelMovesItsBoxAndFindsItsTwoSounds)
{
    // demoFiles lives for the whole test, so the model and both sounds are there while the level
    // loads.
    MemoryFileSystem demoFiles;
    const auto put = [&](const char16_t* name, const std::vector<uint8_t>& bytes)
    { demoFiles.Put(name, std::string(bytes.begin(), bytes.end())); };
    // The decoration takes its box from this mesh, which has half extent 2 on x.
    put(u"Models\\A.KRM", meshfile::WriteMesh(meshfile::BoxMesh({2, 2, 2}, "Shaders\\Utils\\krLine.KRS")));
    put(u"Audio\\Ambient\\Demo1.WAV", sound::WriteWav(sound::ToneWav({22050, 1, 0.1, 440.0, 0.5})));
    put(u"Audio\\Ambient\\Demo2.WAV", sound::WriteWav(sound::ToneWav({22050, 1, 0.1, 660.0, 0.5})));
    const LevelRig level(levelfile::DemoLevel());
    const std::vector<krDecoObject*> decos = level.Entities<krDecoObject>();
    ASSERT_EQ(decos.size(), 1u);
    EXPECT_FLOAT_EQ(decos[0]->GetLocalBox().halfExtents.x, 2.0f);
    ASSERT_NE(decos[0]->motion.target, nullptr) << "the route lies in the net";
    krUpdateData step{{0.1f, 10.0f, 1}, 0};
    // One 0.1 s update must raise speed above zero, so the route reaches nodes with a speed.
    krSendMessage<krUpdate>(*decos[0], step);
    EXPECT_GT(decos[0]->motion.speed, 0.0f);
    const std::vector<krAmbientSound*> sounds = level.Entities<krAmbientSound>();
    ASSERT_EQ(sounds.size(), 1u);
    // Demo1 and Demo2 both match the emitter's name, so it plays one-shots rather than a loop.
    EXPECT_EQ(sounds[0]->files.size(), 2u);
    EXPECT_EQ(sounds[0]->minDistance, 30.0f);
    // No route or decoration warning may appear for the demo level.
    EXPECT_EQ(level.rig.console.Count(u"decoroute"), 0);
    EXPECT_EQ(level.rig.console.Count(u"Decoration A"), 0);
}

TEST(LevelBuild, AFileThatFailsLeavesTheSetUp)
{
    const std::vector<uint8_t> demo = levelfile::WriteLevel(levelfile::DemoLevel()).bytes;
    // Cutting off the last byte and cutting the file to 40 bytes must both fail the read.
    const std::vector<uint8_t> cases[] = {levelfile::Truncated(demo, demo.size() - 1),
                                          levelfile::Truncated(demo, 40)};
    for (const std::vector<uint8_t>& bytes : cases)
    {
        const LevelRig level(bytes, false);
        // The layer still reports that it is loaded, while nothing of the world is made and one
        // line names the broken file.
        EXPECT_TRUE(level.rig.layer->IsLoaded());
        EXPECT_TRUE(level.Render().objects.empty());
        EXPECT_EQ(level.World().worldGeometry, nullptr);
        EXPECT_EQ(level.rig.layer->LevelNets, nullptr);
        EXPECT_EQ(level.rig.console.Count(u"broken level file"), 1);
    }
}

// The device's textures once the layer of the level is gone: whatever the
// build made has gone with it. The handles live in the device's tables, where
// a leak checker does not see them.
size_t DeviceTexturesAfterTheLayer(const krLevelData& data)
{
    LevelRig level(data, true);
    // Resetting the game layer tears down the world, and the texture count left in the device is
    // compared between two levels.
    level.rig.context.gameLayer.reset();
    return level.rig.video->Textures.size();
}

TEST(LevelBuild, TheTexturesOfTheBuildGoWithTheWorld)
{
    // Among them a record of two descriptions, whose textures fill no slot.
    EXPECT_EQ(DeviceTexturesAfterTheLayer(levelfile::AllSectionsLevel()),
              DeviceTexturesAfterTheLayer(levelfile::MinimalLevel()));
}

TEST(LevelBuild, AnEmptyLevelStillMakesTheGraphs)
{
    const LevelRig level(levelfile::MinimalLevel());
    // Even with no content, the world geometry exists and each car net gets two nodes.
    EXPECT_NE(level.World().worldGeometry, nullptr);
    ASSERT_NE(level.rig.layer->LevelNets, nullptr);
    EXPECT_EQ(level.rig.layer->LevelNets->TrafficNet->Nodes.GetCount(), 2u);
    EXPECT_EQ(level.rig.layer->LevelNets->CarNet->Nodes.GetCount(), 2u);
    EXPECT_EQ(level.Entities<krRoadGraph>().size(), 1u);
    EXPECT_EQ(level.Entities<ConnectionNet>().size(), 1u);
    // The nets of a layer bring their debug commands.
    lua_State* state = level.rig.host.GetState();
    // Each debug command must exist as a global Lua function once the layer's nets are made.
    for (const char* command :
         {"shownodes", "paintnodes", "showroad", "animategrow", "animateweight", "calcpath"})
    {
        lua_getglobal(state, command);
        EXPECT_TRUE(lua_isfunction(state, -1)) << command;
        lua_pop(state, 1);
    }
}

TEST(LevelBuild, TheAINetKeepsFiveLinksOfANodeAndTheTrafficNetAll)
{
    // Node 0 links to all seven others, in both nets.
    std::vector<krLevelCarNode> star(8);
    // Node 0 links to every other node, so the AI net has to cut its links and the traffic net has
    // to keep them.
    for (int32_t i = 0; i < 8; ++i)
    {
        star[size_t(i)].number = i;
        star[size_t(i)].position = {float(i), 0.0f, 0.0f, 0.0f};
        if (i > 0) star[0].links.push_back(i);
    }
    krLevelData data = levelfile::MinimalLevel();
    data.aiNet = star;
    data.trafficNet = star;
    const LevelRig level(data);
    ASSERT_NE(level.rig.layer->LevelNets, nullptr);
    const krCarNet& ai = *level.rig.layer->LevelNets->CarNet;
    ASSERT_EQ(ai.Nodes.GetCount(), 8u);
    // The AI net keeps the first five links in their order: nodes 1 through 5.
    ASSERT_EQ(ai.Nodes[0].Links.size(), 5u);
    EXPECT_EQ(ai.Nodes[0].Links[0], &ai.Nodes[1]);
    EXPECT_EQ(ai.Nodes[0].Links[4], &ai.Nodes[5]);
    EXPECT_EQ(level.rig.layer->LevelNets->TrafficNet->Nodes[0].Links.size(), 7u);
}

TEST(LevelBuild, TramTracksJoinBelowASquaredGapOfTen)
{
    struct Case
    {
        float y; // the gap from the first track's end to the second's start is (1, y, 0)
        size_t trams;
    };
    // Squared gaps of 9.988 and exactly 10.
    for (const Case& c : {Case{2.998f, 5u}, Case{3.0f, 10u}})
    {
        // The squared gap is 1 + y². 1 + 2.998² = 9.988 joins the tracks into one line with one
        // five-car tram, while 1 + 9 = 10 does not join them and gives two trams.
        krLevelData data;
        data.markers = {{krString(u"Tram"), {0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}},
                        {krString(u"TRAMSTOP"), {11.0f, c.y, 0.0f}, {20.0f, 0.0f, 0.0f}}};
        const LevelRig level(data);
        EXPECT_EQ(level.Entities<krTram>().size(), c.trams) << c.y;
        // Tram markers become track segments and are not kept in the marker list.
        EXPECT_TRUE(level.World().markers.empty());
    }
}

TEST(LevelBuild, AClosedTramLoopRunsNoTrainAndTracksWithoutLengthAreLeftOut)
{
    krLevelData data;
    // Segments A→B→C return to their start and form a closed loop. D and E both start and end at
    // the same point.
    data.markers = {{krString(u"TRAM_A"), {0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}},
                    {krString(u"TRAM_B"), {10.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 10.0f}},
                    {krString(u"TRAM_C"), {10.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 0.0f}},
                    {krString(u"TRAM_D"), {50.0f, 0.0f, 0.0f}, {50.0f, 0.0f, 0.0f}},
                    {krString(u"TRAM_E"), {50.0f, 0.0f, 0.0f}, {50.0f, 0.0f, 0.0f}}};
    const LevelRig level(data);
    // The three loop segments remain. The two with no length are dropped and reported in a single
    // line.
    EXPECT_EQ(level.World().tramSegments.size(), 3u);
    EXPECT_TRUE(level.Entities<krTram>().empty());
    EXPECT_EQ(level.rig.console.Count(u"2 tram track segments without a length left out"), 1);
}

TEST(LevelBuild, AnimatorStepsEndAtTheFirstMissingNumber)
{
    krLevelData data = levelfile::GroundLevel();
    data.nodes.push_back(data.nodes[0]);
    data.nodes[0].properties = {{krString(u"Animated"), krString(u"1")},
                                {krString(u"R0"), krString(u"Wait 2")},
                                {krString(u"R1"), krString(u"Spin 1 2 3")},
                                {krString(u"R2"), krString(u"RotateY 4 90")},
                                {krString(u"R4"), krString(u"Wait 1")}};
    // The copy has a step but no Animated property, and it gets no animator.
    data.nodes[1].properties = {{krString(u"R0"), krString(u"Wait 2")}};
    const LevelRig level(data);
    const std::vector<krWorldObjectAnimator*> animators = level.Entities<krWorldObjectAnimator>();
    ASSERT_EQ(animators.size(), 1u);
    EXPECT_EQ(animators[0]->target, level.Render().objects[0]);
    // The unknown command is left out, the list ends before R4.
    ASSERT_EQ(animators[0]->steps.size(), 2u);
    EXPECT_EQ(animators[0]->steps[0].number1, 2.0f);
    EXPECT_EQ(animators[0]->steps[1].stepType, krAnimatorStep::kRotateY);
}

TEST(LevelBuild, DebugFoliageReadsTheLayersAndLeavesThemOut)
{
    // Set only around the build and reset right after, so later tests load foliage.
    krVariables.Set(krString(u"DebugFoliage"), krString(u"1"));
    const LevelRig level(levelfile::AllSectionsLevel());
    krVariables.Set(krString(u"DebugFoliage"), krString(u"0"));
    EXPECT_TRUE(level.Entities<krFoliage>().empty());
    // What follows the foliage still arrived.
    EXPECT_EQ(level.World().markers.size(), 2u);
}

TEST(LevelBuild, AnEmptyFileGivesALineAndNoWorld)
{
    // An empty file still leaves a loaded layer, and one console line names the map file.
    const LevelRig level(std::vector<uint8_t>{}, false);
    EXPECT_TRUE(level.rig.layer->IsLoaded());
    EXPECT_TRUE(level.Render().objects.empty());
    EXPECT_EQ(level.rig.console.Count(u"Maps\\World.KRW"), 1);
}

TEST(LevelBuild, AMeshWithoutTrianglesGivesNoGeometry)
{
    krLevelData data = levelfile::GroundLevel();
    // An empty mesh is added, and the copied node is pointed at it.
    data.meshes.push_back({});
    data.nodes.push_back(data.nodes[0]);
    data.nodes[1].mesh = 1;
    const LevelRig level(data);
    ASSERT_EQ(level.Render().objects.size(), 2u);
    EXPECT_NE(level.Render().objects[0]->collisionGeometry.GetGeometryHandle(), nullptr);
    EXPECT_EQ(level.Render().objects[1]->collisionGeometry.GetGeometryHandle(), nullptr);
    // Both objects are still level objects, whether or not they have geometry.
    EXPECT_EQ(level.World().racingScene->levelObjects.size(), 2u);
}
TEST(LevelBuild, TheWorldGeometryDrawsTheCollisionViewsOfAPlayerCameraWhileTheirSwitchesAreOn)
{
    // Built with video, so that the draw calls can be recorded.
    LevelRig level(levelfile::GroundLevel(), true);
    krWorldGeometry* geometry = level.World().worldGeometry.get();
    ASSERT_NE(geometry, nullptr);
    krGameLayer& layer = *level.rig.layer;
    // Listing the camera in a player slot is what sets it apart from the other camera.
    auto* player = krAddToScene(*layer.Scene, std::make_unique<krEntityCamera>(&layer));
    krPlayerSlot slot;
    slot.camera = player;
    layer.PlayerSlots.push_back(slot);
    krCamera other;
    const int32_t rect[4] = {0, 0, 640, 480};
    for (krCamera* camera : {static_cast<krCamera*>(player), &other})
    {
        // Above the ground, looking along it.
        camera->position = {0.0f, 10.0f, 0.0f};
        camera->SetViewport(rect);
        camera->Update();
    }

    // The face (triangle list) and wireframe (indexed line list) draws of one
    // krRender reaching the world geometry.
    using Draws = std::vector<gfx::Call>;
    const auto drawn = [&](krCamera* camera)
    {
        krRenderContext render;
        render.camera = camera;
        render.pass = krWorldGeometryView::kPass;
        render.style = GetShaderStyleId(krString(u"RenderWorldPreAlpha"));
        level.rig.video->GetDevice()->GetRecorder().Clear();
        // Sends krRender straight to the geometry, then returns only the two draw kinds from the
        // recorder.
        geometry->HandleMessage(krRender::ClassId, &render, int32_t(sizeof(render)), 0, 0);
        return RecordedKinds(*level.rig.video,
                             {gfx::Call::DrawPrimitiveUP, gfx::Call::DrawIndexedPrimitiveUP});
    };
    EXPECT_EQ(drawn(player), Draws{}) << "off at the start";
    // Turns on the wireframe collision view. Calling the same command again later turns it off.
    level.rig.Run("showcollision()");
    EXPECT_EQ(drawn(player), Draws{gfx::Call::DrawIndexedPrimitiveUP});
    EXPECT_EQ(drawn(&other), Draws{}) << "not a player's camera";
    EXPECT_FALSE(geometry->GetView().positions.empty()) << "the ground's triangles";
    level.rig.Run("showcollisionfaces()");
    EXPECT_EQ(drawn(player), (Draws{gfx::Call::DrawPrimitiveUP, gfx::Call::DrawIndexedPrimitiveUP}));
    EXPECT_EQ(drawn(&other), Draws{});
    // Calling each command a second time switches its view off again, so nothing is drawn.
    level.rig.Run("showcollision()");
    level.rig.Run("showcollisionfaces()");
    EXPECT_EQ(drawn(player), Draws{});

    // A damage offer is taken, so no plain damage message follows.
    krExtDamageMessageData hit;
    EXPECT_EQ(krSendMessage<krExtDamageMessage>(*geometry, hit), 1);
    krDamageMessageData damage;
    EXPECT_EQ(krSendMessage<krDamageMessage>(*geometry, damage), 0);

    // The game finds the level's view while the level lives.
    const krGameLookups& lookups = level.rig.context.lookups;
    EXPECT_EQ(lookups.collisionView, &geometry->GetView());
    // Dropping the layer clears the lookup, so the game no longer finds the level's view.
    level.rig.context.gameLayer.reset();
    EXPECT_EQ(lookups.collisionView, nullptr);
}
} // namespace
