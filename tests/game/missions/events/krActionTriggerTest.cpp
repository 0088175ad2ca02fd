/*
 * Checks krActionTrigger, an effect part read from an effect's XML that acts on bodies touching
 * its sphere. Each test builds an ActionRig and spawns an effect from text. It then drives touches
 * with Collide and time with Step, and reads the results off TouchCar bodies (their actions and
 * hits), off the scene's effects and off the part's own fields. The helpers below place an effect,
 * pick the trigger out of an effect's timed parts, and list a trigger's action codes in order.
 */
#include "game/missions/events/krActionTrigger.h"
#include "engine/core/config/krVariables.h"
#include "engine/runtime/krEngine.h"
#include "tests/game/missions/events/krActionTriggerRig.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krRecordingLines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{
// The rotation defaults to identity, so At(p) is a plain translation to p.
krMatrix34 At(const krVertex& position, const krMatrix33& rotation = krMatrix33::Identity)
{
    return krMatrix34::FromRotation(rotation, position);
}

// Returns the object of the i-th timed part when it is a krActionTrigger, and null otherwise; an
// index past the end throws from at().
krActionTrigger* Prototype(const krEffectSystem& effect, size_t i = 0)
{
    krMessageReceiver* part = effect.timedParts.at(i).part.get();
    return part && part->IsKindOf(krActionTrigger::ClassId) ? static_cast<krActionTrigger*>(part) : nullptr;
}

std::vector<int32_t> Codes(const krActionTrigger& part)
{
    std::vector<int32_t> codes;
    for (const krActionTrigger::ActionEntry& action : part.actions)
        codes.push_back(action.code);
    return codes;
}

// A Hit trigger of radius 3 that starts at once and whose one action spawns FX\Spark.xml; tests
// using it put kSpark, an effect with a single sound part, under that name.
const std::string kHitAndSpark = R"(<FX><ActionTrigger Start="0" Radius="3" Type="Hit">
    <Action Type="SpawnEffect" Filename="FX\Spark.xml"/></ActionTrigger></FX>)";
const std::string kSpark = R"(<FX><Sound Start="0"/></FX>)";
} // namespace

TEST(krActionTrigger, ReadsItsElementTheOffsetAndTheActionsInFileOrder)
{
    ActionRig rig;
    const krEffectSystem* effect = rig.Spawn("Read.xml", R"(<FX>
        <ActionTrigger Start0="1" Start1="3" TTL="5" Radius="2.5" AutoDestroy="0.5" TriggerDelay="2"
                       Type="hit" type="Wobble" Colour="red">
            <posoffset X="1" y="2" z="3" w="9"/>
            <Action Filename="FX\Sp&#228;rk.xml"/>
            <ACTION type="360 SPIN" Filename="x" Extra="1"/>
            <Unknown Type="Hit"/>
        </ActionTrigger></FX>)");
    // The Colour attribute and the Unknown element add no timed part, so there is one record only.
    ASSERT_EQ(effect->timedParts.size(), 1u);
    const krEffectSystem::TimedPart& record = effect->timedParts[0];
    EXPECT_EQ(record.start0, 1.0f);
    EXPECT_EQ(record.start1, 3.0f);
    EXPECT_EQ(record.timeToLive, 5.0f);
    // The countdown is drawn between Start0 and Start1, here between 1 and 3.
    EXPECT_GE(record.countdown, 1.0f);
    EXPECT_LE(record.countdown, 3.0f);
    krActionTrigger* part = Prototype(*effect);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->timeToLive, 5.0f);
    EXPECT_EQ(part->GetSphere().GetRadius(), 2.5f);
    EXPECT_EQ(part->autoDestroy, 0.5f);
    EXPECT_EQ(part->triggerDelay, 2.0f);
    // "Type" in any letter case, names that mean nothing, and an "Action"
    // without a "Type" (no action rather than an unset one).
    EXPECT_EQ(Codes(*part), (std::vector<int32_t>{3, -1, -1, 0}));
    // Entry 2 is the Action without a Type, and its file name keeps the character given by the XML
    // character reference.
    EXPECT_EQ(part->actions[2].fileName.View(), u"FX\\Sp\u00e4rk.xml");
    // Entry 3 is the upper-case ACTION element, whose lower-case type attribute reads as 360 Spin
    // and whose Filename still comes through.
    EXPECT_EQ(part->actions[3].fileName.View(), u"x");
    EXPECT_EQ(part->posOffset.x, 1.0f);
    EXPECT_EQ(part->posOffset.z, 3.0f);
    // Only x, y and z of the offset are read, so w=9 leaves w at 0.
    EXPECT_EQ(part->posOffset.w, 0.0f);
    // ActionCode ignores letter case, and SpawnEffect has the code -2. Spin, which is not a whole
    // name, and the empty string both give -1.
    const std::pair<const char*, int32_t> codes[] = {
        {"360 Spin", 0},    {"delay", 1},        {"FORCESTEER", 2}, {"Hit", 3},
        {"randomsteer", 4}, {"spawneffect", -2}, {"Spin", -1},      {"", -1},
    };
    for (const auto& [text, code] : codes)
        EXPECT_EQ(krActionTrigger::ActionCode(text), code) << text;
}

TEST(krActionTrigger, HostileEffectFilesGiveDefaultsOrStopWithALine)
{
    // The reading error is a line of level 1.
    ConsoleCapture console(1);
    ActionRig rig;
    // Each value that is not finite falls back: start to 0, TTL to 1e9, Radius to 1, AutoDestroy
    // to 1e7, TriggerDelay to 0 and the offset to 0. y=1e39 overflows a float and also gives 0,
    // and the Lamp element adds no part.
    const krEffectSystem* numbers = rig.Spawn(
        "Numbers.xml",
        R"(<FX><Lamp/><ActionTrigger Start="nan" TTL="nan" Radius="inf" AutoDestroy="-inf" TriggerDelay="nan">)"
        R"(<PosOffset x="nan" y="1e39"/></ActionTrigger></FX>)");
    ASSERT_EQ(numbers->timedParts.size(), 1u);
    const krActionTrigger* part = rig.PartOf<krActionTrigger>(*numbers);
    ASSERT_NE(part, nullptr) << "a start that is no number starts at once";
    EXPECT_EQ(part->timeToLive, 1e9f);
    EXPECT_EQ(part->autoDestroy, 1e7f);
    EXPECT_EQ(part->triggerDelay, 0.0f);
    EXPECT_EQ(part->GetSphere().GetRadius(), 1.0f);
    EXPECT_EQ(part->posOffset.x, 0.0f);
    EXPECT_EQ(part->posOffset.y, 0.0f);
    // The record's life is kUnlimited even though the part itself holds 1e9.
    EXPECT_EQ(numbers->timedParts[0].timeToLive, krEffectSystem::kUnlimited);

    // A type name of 1 MiB is read as one more unknown name, giving one action coded -1.
    const krEffectSystem* big =
        rig.Spawn("Big.xml", "<FX><ActionTrigger Type=\"" + std::string(1 << 20, 'x') + "\"/></FX>");
    ASSERT_EQ(big->timedParts.size(), 1u);
    EXPECT_EQ(Codes(*rig.PartOf<krActionTrigger>(*big)), std::vector<int32_t>{-1});

    // Three hundred unclosed Action elements stop the reading with one error line, yet the trigger
    // read before that point keeps its record.
    std::string deep = "<FX><ActionTrigger Type=\"Hit\">";
    for (int32_t i = 0; i < 300; ++i)
        deep += "<Action>";
    const krEffectSystem* nested = rig.Spawn("Deep.xml", deep);
    EXPECT_EQ(console.Count(u"Effect reading error FX\\Deep.xml"), 1);
    ASSERT_EQ(nested->timedParts.size(), 1u);

    // Text cut off inside the first tag gives an error line and no parts at all.
    const krEffectSystem* cut = rig.Spawn("Cut.xml", "<FX><ActionTrigger");
    EXPECT_EQ(console.Count(u"Effect reading error FX\\Cut.xml"), 1);
    EXPECT_TRUE(cut->timedParts.empty());
}

TEST(krActionTrigger, WithoutADelayActsAtEveryTouch)
{
    ActionRig rig;
    TouchCar* car = rig.Car({0.0f, 0.0f, 0.0f, 0.0f});
    rig.Spawn("Hit.xml", R"(<FX><ActionTrigger Start="0" Radius="3" Type="Hit"/></FX>)");
    for (int32_t i = 0; i < 3; ++i)
        rig.Collide();
    // Each pair is the action code and the owner's id, which is 0 with no owner set; three passes
    // give three actions.
    EXPECT_EQ(car->actions, (std::vector<std::pair<int32_t, int32_t>>(3, {3, 0})));
}

TEST(krActionTrigger, ADelayIgnoresEachBodyForItsTimeOnItsOwn)
{
    ActionRig rig;
    TouchCar* first = rig.Car({0.0f, 0.0f, 0.0f, 0.0f});
    TouchCar* second = rig.Car({50.0f, 0.0f, 0.0f, 0.0f});
    const krEffectSystem* effect = rig.Spawn(
        "Delay.xml", R"(<FX><ActionTrigger Start="0" Radius="3" Type="Delay" TriggerDelay="2"/></FX>)");
    krActionTrigger* part = rig.PartOf<krActionTrigger>(*effect);
    ASSERT_NE(part, nullptr);
    // Two passes inside one delay act on the first body only once.
    rig.Collide();
    rig.Collide();
    EXPECT_EQ(first->actions.size(), 1u);
    rig.Step(*part, 0.5f);
    // The second body is first touched half a second later, so its delay runs on its own clock.
    second->body.SetPosition({1.0f, 0.0f, 0.0f, 0.0f});
    rig.Collide();
    EXPECT_EQ(second->actions.size(), 1u);
    // Four steps of 0.5 bring the first body's time to 0, which still ignores it.
    for (int32_t i = 0; i < 3; ++i)
        rig.Step(*part, 0.5f);
    rig.Collide();
    EXPECT_EQ(first->actions.size(), 1u);
    rig.Step(*part, 0.5f);
    rig.Collide();
    EXPECT_EQ(first->actions.size(), 2u);
    // The second body's time started 0.5 s later, so after the same four steps it has 2 - 4 × 0.5
    // = 0 left, which still ignores it.
    EXPECT_EQ(second->actions.size(), 1u);
}

TEST(krActionTrigger, TheOwnerIsLeftAloneButItsBodyIsStillRecorded)
{
    ActionRig rig;
    TouchCar* owner = rig.Car({0.0f, 0.0f, 0.0f, 0.0f});
    krEffectSystem* effect = rig.Spawn(
        "Owned.xml", R"(<FX><ActionTrigger Start="0" Radius="3" Type="Hit" TriggerDelay="1"/></FX>)");
    // SetOwner takes the owner as decimal text, which the part parses into ownerId.
    const std::u16string id(krString::Format(u"%d", owner->GetEntityId()).View());
    rig.SetOwner(*effect, id.c_str());
    const krActionTrigger* part = rig.PartOf<krActionTrigger>(*effect);
    EXPECT_EQ(part->ownerId, owner->GetEntityId());
    rig.Collide();
    EXPECT_TRUE(owner->actions.empty());
    EXPECT_TRUE(owner->hits.empty());
    ASSERT_EQ(part->recentHits.size(), 1u);
    EXPECT_EQ(part->recentHits[0].body, &owner->body);
}

TEST(krActionTrigger, APlayersCarIsHitThenGetsTheEffectAnAICarOnlyTheHit)
{
    ActionRig rig;
    rig.files.Put(u"FX\\Spark.xml", kSpark);
    TouchCar* owner = rig.Car({100.0f, 0.0f, 0.0f, 0.0f});
    TouchCar* player = rig.Car({0.0f, 0.0f, 0.0f, 0.0f});
    TouchCar* ai = rig.Car({40.0f, 0.0f, 0.0f, 0.0f});
    // Only cars whose ids are in playerCars get the spawned effect; other cars get the action
    // alone.
    rig.game.playerCars = {player->GetEntityId()};
    // The effect sits at y = 5, so the sphere is centred there and the player is moved onto it.
    krEffectSystem* effect = rig.Spawn("Action.xml", kHitAndSpark, At({0.0f, 5.0f, 0.0f, 0.0f}));
    const std::u16string ownerText(krString::Format(u"%d", owner->GetEntityId()).View());
    rig.SetOwner(*effect, ownerText.c_str());
    player->body.SetPosition({0.0f, 5.0f, 0.0f, 0.0f});
    rig.Collide();
    // The player's action carries the owner's id, and the owner is told of the hit with the
    // player's id.
    EXPECT_EQ(player->actions, (std::vector<std::pair<int32_t, int32_t>>{{3, owner->GetEntityId()}}));
    EXPECT_EQ(owner->hits, std::vector<int32_t>{player->GetEntityId()});
    std::vector<krMessageReceiver*> effects;
    rig.scene.FindAllEntitiesOfClass(effects, krEffectSystem::ClassId);
    ASSERT_EQ(effects.size(), 2u);
    // The test takes the second effect found to be the spark that the action spawned.
    const auto* spark = static_cast<krEffectSystem*>(effects[1]);
    EXPECT_EQ(spark->GetFileName().View(), u"FX\\Spark.xml");
    const VarEar* ear = rig.PartOf<VarEar>(*spark);
    ASSERT_NE(ear, nullptr);
    // Placed at the sphere, told the owner and the car hit, before it started.
    ASSERT_EQ(ear->placements.size(), 1u);
    // m[1][3] is the placement's y translation, 5, the centre of the sphere.
    EXPECT_EQ(ear->placements[0].m[1][3], 5.0f);
    ASSERT_EQ(ear->variables.size(), 2u);
    EXPECT_EQ(ear->variables[0], std::make_pair(EffectVarOwnerId(), ownerText));
    // The second variable is keyed by the hash of HitID and holds the hit car's id as text.
    EXPECT_EQ(ear->variables[1],
              std::make_pair(int32_t(HashStringW(u"HitID")),
                             std::u16string(krString::Format(u"%d", player->GetEntityId()).View())));

    // With the player moved out and the AI car moved in, the AI car gets its action but no third
    // effect appears.
    player->body.SetPosition({0.0f, 50.0f, 0.0f, 0.0f});
    ai->body.SetPosition({1.0f, 5.0f, 0.0f, 0.0f});
    rig.Collide();
    EXPECT_EQ(ai->actions.size(), 1u);
    effects.clear();
    rig.scene.FindAllEntitiesOfClass(effects, krEffectSystem::ClassId);
    EXPECT_EQ(effects.size(), 2u);
}

TEST(krActionTrigger, AnEffectSpawnedWithoutAnOwnerGetsAnEmptyOwnerText)
{
    ActionRig rig;
    rig.files.Put(u"FX\\Spark.xml", kSpark);
    TouchCar* player = rig.Car({0.0f, 0.0f, 0.0f, 0.0f});
    rig.game.playerCars = {player->GetEntityId()};
    rig.Spawn("Action.xml", kHitAndSpark);
    rig.Collide();
    std::vector<krMessageReceiver*> effects;
    rig.scene.FindAllEntitiesOfClass(effects, krEffectSystem::ClassId);
    ASSERT_EQ(effects.size(), 2u);
    const VarEar* ear = rig.PartOf<VarEar>(*static_cast<krEffectSystem*>(effects[1]));
    ASSERT_NE(ear, nullptr);
    // The owner variable still comes first, with empty text.
    EXPECT_EQ(ear->variables.at(0).second, u"");
}

TEST(krActionTrigger, ItsLifeRunsOutOrIsCutShortOnceItActs)
{
    for (const bool touched : {false, true})
    {
        ActionRig rig;
        if (touched) rig.Car({0.0f, 0.0f, 0.0f, 0.0f});
        const krEffectSystem* effect = rig.Spawn(
            "Short.xml", R"(<FX><ActionTrigger Start="0" TTL="5" AutoDestroy="0.5" Type="Hit"/></FX>)");
        const int32_t id = effect->timedParts.at(0).entityId;
        krMessageReceiver* part = rig.scene.GetEntity(id);
        ASSERT_NE(part, nullptr);
        rig.Collide();
        // Untouched, the TTL of 5 runs out after 20 steps of 0.25; touched, AutoDestroy 0.5 cuts
        // this to 2 steps. The part must still exist one step before the end and be gone after it.
        const int32_t steps = touched ? 2 : 20;
        for (int32_t i = 0; i < steps - 1; ++i)
            rig.Step(*part, 0.25f);
        EXPECT_NE(rig.scene.GetEntity(id), nullptr) << touched;
        rig.Step(*part, 0.25f);
        EXPECT_EQ(rig.scene.GetEntity(id), nullptr) << touched;
    }
}

TEST(krActionTrigger, ShowsABlueSphereInTheDebugPassWhenAsked)
{
    ActionRig rig;
    const krEffectSystem* effect = rig.Spawn("Shown.xml", R"(<FX><ActionTrigger Start="0" Radius="2"/></FX>)",
                                             At({3.0f, 0.0f, 0.0f, 0.0f}));
    krActionTrigger* part = rig.PartOf<krActionTrigger>(*effect);
    auto owned = std::make_unique<RecordingLines>();
    RecordingLines& video = *owned;
    // The recording device collects the drawn meshes and is released at the end of the test.
    krEngine::Global().Init(std::move(owned), nullptr, nullptr);
    const krString name(u"ShowActionTrigger");
    const auto render = [&](int32_t pass, int32_t style)
    {
        krRenderContext context{};
        context.pass = pass;
        context.style = style;
        krSendMessage<krRender>(*part, context);
    };
    render(26, 0);
    EXPECT_TRUE(video.meshes.empty()) << "unset";
    krVariables.Set(name, krString(u"1"));
    // Once the variable is 1, pass 25 and style 1 still draw nothing; only pass 26 with style 0
    // draws.
    render(25, 0);
    render(26, 1);
    EXPECT_TRUE(video.meshes.empty());
    render(26, 0);
    ASSERT_EQ(video.meshes.size(), 1u);
    const RecordingLines::Mesh& mesh = video.meshes[0];
    EXPECT_EQ(mesh.code, krTriangleList);
    EXPECT_EQ(mesh.colour.b, 1.0f);
    EXPECT_EQ(mesh.colour.r, 0.0f);
    // 240 indices make 80 triangles, and every vertex lies on the sphere of radius 2 around the
    // effect's position (3, 0, 0).
    EXPECT_EQ(mesh.indices.size(), 240u);
    for (const krVertex& vertex : mesh.vertices)
        EXPECT_NEAR(std::hypot(vertex.x - 3.0f, vertex.y, vertex.z), 2.0f, 1e-4f);
    // Setting the variable back to 0 stops the drawing, so the count stays at one mesh.
    krVariables.Set(name, krString(u"0"));
    render(26, 0);
    EXPECT_EQ(video.meshes.size(), 1u);
    krEngine::Global().ReleaseDevices();
}

TEST(krActionTrigger, ItsOffsetTurnsWithTheEffect)
{
    ActionRig rig;
    // A quarter turn about the vertical axis takes the local z axis to x.
    krMatrix33 quarter = krMatrix33::Identity;
    quarter.m[0][0] = 0.0f;
    quarter.m[0][2] = 1.0f;
    quarter.m[2][0] = -1.0f;
    quarter.m[2][2] = 0.0f;
    const krEffectSystem* effect =
        rig.Spawn("Offset.xml", R"(<FX><ActionTrigger Start="0"><PosOffset z="2"/></ActionTrigger></FX>)",
                  At({2.0f, 0.0f, 0.0f, 0.0f}, quarter));
    krActionTrigger* part = rig.PartOf<krActionTrigger>(*effect);
    ASSERT_NE(part, nullptr);
    const krVertex at = part->GetSphere().GetPosition();
    // The offset (0, 0, 2) turned a quarter becomes (2, 0, 0). Added to the effect's position (2,
    // 0, 0), it gives x 4 and z 0, and the sphere takes the effect's rotation.
    EXPECT_NEAR(at.x, 4.0f, 1e-5f);
    EXPECT_NEAR(at.z, 0.0f, 1e-5f);
    EXPECT_NEAR(part->GetSphere().GetRotation().m[0][2], 1.0f, 1e-5f);
}

TEST(krActionTrigger, CachedEffectsCloneTheirPartsAndLetThemGoWithThem)
{
    ActionRig rig;
    rig.files.Put(u"FX\\Cached.xml", R"(<FX><ActionTrigger Start="0" Radius="4" Type="Hit" TriggerDelay="1">)"
                                     R"(<PosOffset y="1"/></ActionTrigger><ActionTrigger Start="2"/></FX>)");
    auto definition = std::make_unique<krEffectSystem>(rig.game, krString(u"FX\\Cached.xml"), true);
    krActionTrigger* prototype = Prototype(*definition);
    ASSERT_NE(prototype, nullptr);
    // Setting ownerId on the prototype shows which field the clone does not take.
    prototype->ownerId = 5;
    auto cache = std::make_unique<krEffectCache>(rig.game);
    // The key is hashed from the name in a letter case other than the one the placed effect asks
    // for.
    cache->Insert(krString(u"FX\\cached.XML").Hash(), definition.get());
    krEffectSystem* effect = rig.Place(
        std::make_unique<krEffectSystem>(rig.game, krString(u"FX\\Cached.xml"), true), krMatrix34::Identity);
    // Dropping the cache before the checks shows that the placed effect's parts outlive it.
    cache.reset();
    ASSERT_EQ(effect->timedParts.size(), 2u);
    // The placed effect's record holds no prototype; its part is a separate clone with the radius,
    // codes, delay and offset, but with ownerId 0.
    EXPECT_EQ(effect->timedParts[0].prototype, nullptr);
    krActionTrigger* clone = rig.PartOf<krActionTrigger>(*effect);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, prototype);
    EXPECT_EQ(clone->GetSphere().GetRadius(), 4.0f);
    EXPECT_EQ(Codes(*clone), std::vector<int32_t>{3});
    EXPECT_EQ(clone->triggerDelay, 1.0f);
    EXPECT_EQ(clone->posOffset.y, 1.0f);
    EXPECT_EQ(clone->ownerId, 0);
    // The second waits two seconds.
    EXPECT_EQ(effect->timedParts[1].entityId, 0);
    // Start=2 needs two steps of 1 s: after the first, the second part has no entity id yet.
    krStepData step{1.0f, 1.0f, 1};
    krSendMessage<krPostUpdate>(*effect, step);
    EXPECT_EQ(effect->timedParts[1].entityId, 0);
    krSendMessage<krPostUpdate>(*effect, step);
    const int32_t second = effect->timedParts[1].entityId;
    EXPECT_NE(rig.scene.GetEntity(second), nullptr);
    const int32_t first = effect->timedParts[0].entityId;
    // Deleting the effect takes both of its parts out of the scene.
    rig.scene.DeleteEntityById(effect->GetEntityId(), false);
    EXPECT_EQ(rig.scene.GetEntity(first), nullptr);
    EXPECT_EQ(rig.scene.GetEntity(second), nullptr);
}

TEST(krActionTrigger, StartDelaysDependOnlyOnWhereTheEffectIs)
{
    ActionRig rig;
    const std::string text =
        R"(<FX><ActionTrigger Start0="1" Start1="3"/><ActionTrigger Start0="1" Start1="3"/></FX>)";
    // a and b share a position and c does not. The countdowns match between a and b, differ
    // between the two parts of one effect, and differ from c's.
    const krEffectSystem* a = rig.Spawn("Timed.xml", text, At({10.0f, 0.0f, 0.0f, 0.0f}));
    const krEffectSystem* b = rig.Spawn("Timed.xml", text, At({10.0f, 0.0f, 0.0f, 0.0f}));
    const krEffectSystem* c = rig.Spawn("Timed.xml", text, At({0.0f, 0.0f, 7.0f, 0.0f}));
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(a->timedParts[i].countdown, b->timedParts[i].countdown);
        EXPECT_GE(a->timedParts[i].countdown, 1.0f);
        EXPECT_LE(a->timedParts[i].countdown, 3.0f);
    }
    EXPECT_NE(a->timedParts[0].countdown, a->timedParts[1].countdown);
    EXPECT_NE(a->timedParts[0].countdown, c->timedParts[0].countdown);
}
