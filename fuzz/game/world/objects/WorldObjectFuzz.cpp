// The world objects over the node tables of a level the reader accepts: the
// level is built as a windowless load builds it, every creatable class reads
// every table (all numbers come out finite), then what takes damage breaks,
// every object answers eight visibility tests into a deliberately small batch
// set, a car's, a rock's and a stray bone's collision, triangle contact,
// contact and cull, and a game reset; then the world runs a few steps (animators,
// trams, platforms and balls move, and stay finite); the level goes with its
// layer. The level is built for the layer's game, so balls and platforms get
// its physics world.
#include "engine/core/base/krClassId.h"
#include "engine/core/io/krMemoryStream.h"
#include "engine/net/krNetConnectionManager.h"
#include "engine/net/krNetScene.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "engine/runtime/krEngine.h"
#include "fuzz/support/FuzzCheck.h"
#include "game/base/krRunningGame.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/camera/krCamera.h"
#include "game/level/krLevelReader.h"
#include "game/root/context/krGameContext.h"
#include "game/root/layer/krGameLayer.h"
#include "game/world/krWorldScene.h"
#include "game/world/objects/krTram.h"
#include "game/world/objects/krWorldObject.h"
#include "game/world/objects/krWorldRender.h"
#include "game/world/vis/krVisGrid.h"
#include "tests/support/krGameWorldMakers.h"
#include "tests/support/krTestFileSystem.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

namespace
{

// Takes any surface on any geometry.
class FuzzCar : public krMessageReceiver, public krCarWheelSurfaces
{
    KR_CLASS_AS(FuzzCar, krMessageReceiver, "krNewCar", u"krNewCar")
public:
    // Returning true accepts every surface. The check fails if an object hands over a non-finite
    // friction or threshold.
    bool ApplyWheelSurface(const krGeometry*, const krWheelSurface& surface, int32_t) override
    {
        FUZZ_CHECK(std::isfinite(surface.friction0) && std::isfinite(surface.slowdownThreshold));
        return true;
    }
    void ApplyWheelSlowdown(float slowdown, float threshold) override
    {
        FUZZ_CHECK(std::isfinite(slowdown) && std::isfinite(threshold));
    }
};

// The classes ReadEveryTable creates by ComputeClassId. Each must be creatable, or the null check
// fails.
constexpr const char* kClasses[] = {"krWorldObject",  "krCollisionObject", "krDestroyableObject",
                                    "krActionObject", "krSkarvolTrigger",  "krWreckingBall",
                                    "krSeaMine",      "krOcean",           "krPhysicsPlatform"};

// Answers with the physics world of the context's layer.
class ObjectGame : public krNoRunningGame
{
public:
    explicit ObjectGame(krGameContext& context) : context_(context) {}
    // Read at call time, so objects built during LoadStep get the layer's physics world. Before a
    // layer exists the result is null.
    krPhysicsWorld* GetPhysicsWorld() const override
    {
        return context_.gameLayer ? context_.gameLayer->PhysicsWorld : nullptr;
    }

private:
    krGameContext& context_;
};

// Held as a static in the entry point, so the engine, net sessions and file system are made once
// and reused by every input.
struct Rig
{
    Rig()
    {
        engine.Init(nullptr, nullptr, nullptr);
        context.CreateNetSessions();
    }
    MemoryFileSystem files;
    krEngine engine;
    // Members are initialised in declaration order, so engine exists before context takes it, and
    // context before game.
    krGameContext context{engine};
    ObjectGame game{context};
};

krPropertyTable TableOf(const krLevelProperties& properties)
{
    krPropertyTable table;
    for (const krLevelProperty& property : properties)
        table.Set(property.name, property.value);
    return table;
}

// Every class reads every node's properties, whatever class the node really names, each on a fresh
// object made with NoRunningGame().
void ReadEveryTable(const krLevelData& level)
{
    for (const krLevelNode& node : level.nodes)
    {
        const krPropertyTable table = TableOf(node.properties);
        for (const char* name : kClasses)
        {
            std::unique_ptr<krWorldObjectBase> object =
                krWorldScene::CreateWorldObject(NoRunningGame(), ComputeClassId(name));
            FUZZ_CHECK(object != nullptr);
            object->ReadParameters(table);
            for (float value : {object->surfFriction0, object->surfFriction1, object->surfSlowdown,
                                object->surfBumpiness, object->surfSlowdownThreshold})
                FUZZ_CHECK(std::isfinite(value));
            // Only krWorldObject has lodDistSquared, which must also be non-negative.
            if (auto* plain = dynamic_cast<krWorldObject*>(object.get()))
                FUZZ_CHECK(std::isfinite(plain->lodDistSquared) && plain->lodDistSquared >= 0.0f);
        }
    }
}

// One pool, one material, one batch: most entries find no batch.
krVisGrid SmallBatchSet()
{
    // One column, one row and one batch, so the only transforms list is columns[0].rows[0][0].
    krVisGrid set;
    set.columns.Resize(1);
    set.columns[0].rows.Resize(1);
    set.columns[0].rows[0].Resize(1);
    return set;
}

// Every object that takes damage takes enough to break, from nobody, and
// one update; destroyables then draw their pieces.
void Break(krWorldRender& render)
{
    for (krWorldObjectBase* object : render.objects)
    {
        // Null slots and objects that do not handle damage are skipped.
        if (!object || !object->HandlesMessage(krDamageMessage::ClassId)) continue;
        krDamageMessageData damage;
        damage.amount = 1e6f;
        object->HandleMessage(krDamageMessage::ClassId, &damage, int32_t(sizeof(damage)), 0, 0);
        // A single 60 Hz step follows the damage.
        krUpdateData update{{1.0f / 60.0f, 60.0f, 1}, 0};
        object->HandleMessage(krUpdate::ClassId, &update, int32_t(sizeof(update)), 0, 0);
    }
}

void TestVisibility(krWorldRender& render)
{
    krVisGrid set = SmallBatchSet();
    // The small set replaces the layer's grid only for this call; the previous grid is restored at
    // the end.
    krVisGrid* previous = std::exchange(render.currentGrid, &set);
    int32_t submitted = 0;
    for (int32_t view = 0; view < 8; ++view)
    {
        krCamera camera;
        // x cycles through -1000, -300, 400 and 1100 with view % 4, and z climbs by 300 from
        // -1200. View 5, for example, stands at (-300, 20, 300).
        camera.position = {float(view % 4) * 700.0f - 1000.0f, 20.0f, float(view) * 300.0f - 1200.0f, 0.0f};
        // Even and odd views alternate between the two orientations.
        camera.orientation = krQuaternion{0.0f, view % 2 ? 1.0f : 0.0f, 0.0f, view % 2 ? 0.0f : 1.0f};
        const int32_t viewport[4] = {0, 0, 64, 64};
        camera.SetViewport(viewport);
        camera.Update();
        // Distance LOD is on only for views 0, 3 and 6.
        camera.distanceLod = uint8_t(view % 3 == 0);
        // Only view 5 is a reflection pass, and the flag is cleared after every view.
        render.reflectionPassActive = view == 5;
        for (krWorldObjectBase* object : render.objects)
        {
            if (!object || !object->HandlesMessage(krVisTest::ClassId)) continue;
            krVisTest test{};
            test.camera = &camera;
            // Views 6 and 7 use the shadow pass keys kFirstShadowPass + 6 and + 7; the other views
            // use key 0.
            test.passKey = view >= 6 ? krWorldObject::kFirstShadowPass + view : 0;
            object->HandleMessage(krVisTest::ClassId, &test, int32_t(sizeof(test)), 0, 0);
            // Both flags must stay 0 or 1.
            FUZZ_CHECK(test.visible <= 1 && test.render <= 1);
        }
        render.reflectionPassActive = false;
        // After the last view this holds the set's total instance count, which the check compares
        // with the one batch's transforms.
        submitted = set.instanceCount;
    }
    FUZZ_CHECK(size_t(submitted) == set.columns[0].rows[0][0].transforms.size());
    // The instance buffer is filled, drawn and released in that order, then the grid is handed
    // back.
    render.FillInstanceBuffer(&set);
    render.DrawBatches({}, &set);
    render.ReleaseInstanceBuffer(&set);
    render.currentGrid = previous;
}

void CollideAndReset(krWorldRender& render)
{
    // The car, and the wheel that points to it, live only for this call.
    FuzzCar car;
    krSphereGeometry wheel(1.0f);
    wheel.receiver = &car;
    krSphereGeometry rock(1.0f);
    // Of the ragdolls' category, without a receiver.
    krSphereGeometry bone(1.0f);
    bone.SetCategoryBits(0x20000);
    for (krWorldObjectBase* object : render.objects)
    {
        if (!object) continue;
        for (krGeometry* other : {static_cast<krGeometry*>(&wheel), static_cast<krGeometry*>(&rock),
                                  static_cast<krGeometry*>(&bone)})
        {
            // Each of the four contact messages sends the object's own geometry first and the
            // other second, against wheel, rock and bone in turn.
            krCollisionData collision{&object->collisionGeometry, other, true};
            object->HandleMessage(krCollision::ClassId, &collision, int32_t(sizeof(collision)), 0, 0);
            krTriangleContactData triangle{
                &object->collisionGeometry, other, object, other->receiver, 0, true};
            object->HandleMessage(krTriangleContact::ClassId, &triangle, int32_t(sizeof(triangle)), 0, 0);
            krContact contact;
            contact.geometry = &object->collisionGeometry;
            contact.otherGeometry = other;
            contact.receiver = object;
            contact.otherReceiver = other->receiver;
            object->HandleMessage(krContact::ClassId, &contact, int32_t(sizeof(contact)), 0, 0);
            krCollisionCullData cull{&object->collisionGeometry, other, true};
            object->HandleMessage(krCollisionCull::ClassId, &cull, int32_t(sizeof(cull)), 0, 0);
        }
        uint8_t reset = 0;
        // Every object gets a one-byte reset of 0 after its contacts.
        object->HandleMessage(krGameReset::ClassId, &reset, 1, 0, 0);
    }
}

bool IsFinite(const krMatrix34& matrix)
{
    for (const auto& row : matrix.m)
        for (float value : row)
            if (!std::isfinite(value)) return false;
    return true;
}

// An object without a transform counts as finite. The bounds are tested through their squared
// lengths.
bool IsFinitePlace(const krWorldObjectBase* object)
{
    return !object->transform ||
           (IsFinite(*object->transform) && std::isfinite(object->boundsHalfSize.LengthSquared()) &&
            std::isfinite(object->boundsCentre.LengthSquared()));
}

// What moves stays a number: objects' transforms and bounds (those the level
// gave as numbers), trams' bogies.
void RunSteps(krGameLayer& layer, krWorldRender& render)
{
    // Only objects that start out finite are checked after the step, since the level itself may
    // give non-finite placements.
    std::vector<krWorldObjectBase*> placed;
    for (krWorldObjectBase* object : render.objects)
        if (object && IsFinitePlace(object)) placed.push_back(object);
    layer.World->Advance(0.1f);
    for (krWorldObjectBase* object : placed)
        FUZZ_CHECK(IsFinitePlace(object));
    std::vector<krMessageReceiver*> entities;
    // Trams are found among the scene's update handlers, and each bogie position must stay finite.
    layer.Scene->GetEntitiesHandling(entities, krUpdate::ClassId);
    for (krMessageReceiver* entity : entities)
        if (entity->IsKindOf(krTram::ClassId))
            for (const krVertex& bogie : static_cast<krTram*>(entity)->bogiePosition)
                FUZZ_CHECK(std::isfinite(bogie.x) && std::isfinite(bogie.y) && std::isfinite(bogie.z));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Rig rig;
    const std::vector<uint8_t> bytes(data, data + size);
    // The stream reads its own copy, and bytes is kept for the file system below.
    krMemoryReadStream stream{std::vector<uint8_t>(bytes)};
    // The same path the layer later loads, so the checks run on the level the layer builds.
    const std::unique_ptr<krLevelData> level = krReadLevel(stream, krString(u"Maps\\World.KRW"));
    if (!level) return 0;
    ReadEveryTable(*level);

    // Stores the input as the file the layer loads, in place of the previous input's level.
    rig.files.Put(u"Maps\\World.KRW", std::string(bytes.begin(), bytes.end()));
    rig.context.gameLayer = std::make_unique<krGameLayer>(&rig.context, krString(u"Maps\\World.KRW"),
                                                          krString(u"Scripts\\Fuzz.krScript"), true);
    // A single load step builds the level.
    rig.context.gameLayer->LoadStep();
    krWorldRender* render = rig.context.gameLayer->World->worldRender;
    // There is one object slot per level node; each later pass skips null slots.
    FUZZ_CHECK(render != nullptr && render->objects.size() == level->nodes.size());
    // Objects break first, so destroyables draw their pieces during the visibility tests. Contacts
    // and the reset come next, and the world steps last.
    Break(*render);
    TestVisibility(*render);
    CollideAndReset(*render);
    RunSteps(*rig.context.gameLayer, *render);
    // Dropping the layer takes the level with it, because the rig outlives every input.
    rig.context.gameLayer.reset();
    return 0;
}
