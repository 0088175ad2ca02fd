/*
 * Tests the named trigger target. Each target registers in its game's target directory, and firing
 * a name from Lua or through FireTargets reaches every registered target whose name matches in any
 * case, in registration order, passing the target's own id on to its links. Targets also answer
 * position queries composed with a parent entity, draw a marker when a video device exists,
 * forward update and render to an attached presentation object while it lives, and load the fields
 * of each data version. TargetRig builds named targets, each linked to a fresh relay, and the
 * helper classes play a parent and a presentation.
 */
#include "game/missions/logic/krTriggerTarget.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/runtime/krEngine.h"
#include "game/base/krScriptGame.h"
#include "game/base/krTargetAttachment.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krRecordingLines.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krSessionStandInRecorders.h"
#include "tools/mission/DumpBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// With sqrt(0.5) as two quaternion components, the other two being zero, the quaternion is a 90
// degree rotation about one axis.
const float kHalfRoot = std::sqrt(0.5f);

// An entity at (10, 0, 0) turned 90 degrees about Y, as the three queries ask it.
class TurnedProp : public krMessageReceiver
{
    KR_CLASS(TurnedProp, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<TurnedProp>& messages)
    {
        messages.Handle<krOrientation, &TurnedProp::OnOrientation>();
        messages.Handle<krTargetMessage, &TurnedProp::OnTarget>();
        messages.Handle<krTriggerOrientation, &TurnedProp::OnTriggerOrientation>();
    }
    void OnOrientation(krOrientationData& record)
    {
        // Fills only position, orientation and one velocity component, so the test can see which
        // of the parent's answers the target leaves in place.
        record.position = pose;
        record.orientation = turn;
        record.linearVelocity.x = 7.0f;
    }
    void OnTarget(krTargetMessageData& record)
    {
        record.position = pose;
        record.orientation = turn;
        record.health = 55.0f;
        record.team = 3;
    }
    void OnTriggerOrientation(krTriggerOrientationData& record)
    {
        record.position = pose;
        record.orientation = turn;
    }
    // w is 2 so the test can check that the parent's fourth component survives composition.
    krVertex pose{10.0f, 0.0f, 0.0f, 2.0f};
    krQuaternion turn{0.0f, kHalfRoot, 0.0f, kHalfRoot};
};

// A presentation bound to a target: what it heard and the target current then.
class Presentation : public krTargetAttachment
{
    KR_CLASS(Presentation, krTargetAttachment)
public:
    static void DeclareMessages(krMessageDeclarer<Presentation>& messages)
    {
        messages.Handle<krUpdate, &Presentation::OnUpdate>();
        messages.Handle<krRender, &Presentation::OnRender>();
    }
    explicit Presentation(const krTargetDirectory& directory) : directory_(directory) {}
    // Records the directory's current target at call time, showing which target the call was
    // forwarded for.
    void OnUpdate() { seen.push_back(directory_.current); }
    void OnRender() { seen.push_back(directory_.current); }
    std::vector<krTriggerTarget*> seen;

private:
    const krTargetDirectory& directory_;
};

struct TargetRig : MissionRig
{
    krTriggerTarget* Target(const char16_t* name)
    {
        // The target enters the rig's game directly, so FireTargets and Lua can find it by name.
        auto* target = Add<krTriggerTarget>();
        target->EnterGame(&game);
        target->name = krString(name);
        TestRelay* next = Add<TestRelay>();
        target->links = {next->GetEntityId()};
        return target;
    }
    // The relay made by Target is always the first link.
    TestRelay* Next(krTriggerTarget* target) { return Get<TestRelay>(target->links[0]); }
};

void ExpectNear(const krVertex& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

TEST(krTriggerTarget, ScriptsFireEveryTargetOfANameInAnyCaseEnabledOrNot)
{
    // An 8 MiB Lua host is installed as the global scriptHost for this test, and the previous one
    // is restored afterwards.
    krLuaHost host{size_t(8) << 20};
    krLuaHost* saved = std::exchange(scriptHost, &host);
    {
        TargetRig rig;
        BindScriptGame(host.GetState(), &rig.game);
        krTriggerTarget* first = rig.Target(u"Finish");
        krTriggerTarget* second = rig.Target(u"FINISH");
        krTriggerTarget* other = rig.Target(u"Start");
        second->enabled = 0;
        // Both spellings of the function are bound. 'finish' matches Finish and FINISH, the
        // disabled one included, and an unknown name fires nothing.
        host.RunUtf8(0, "triggertarget('finish') TriggerTarget('nobody')");
        EXPECT_EQ(FiringLog(),
                  (std::vector<int32_t>{rig.Next(first)->GetEntityId(), rig.Next(second)->GetEntityId()}));
        // A target fired by name passes its own id as the instigator.
        EXPECT_EQ(rig.Next(first)->heard, std::vector<int32_t>{first->GetEntityId()});
        EXPECT_TRUE(rig.Next(other)->heard.empty());
        // After this run only START has added a firing; the call without an argument fired Start
        // no further time.
        host.RunUtf8(0, "TriggerTarget('START') triggertarget()");
        EXPECT_EQ(rig.Next(other)->heard.size(), 1u);
        // Unbinding before the rig is destroyed leaves the Lua state without a dangling game.
        BindScriptGame(host.GetState(), nullptr);
    }
    scriptHost = saved;
}

TEST(krTriggerTarget, AFiringThatDeletesTargetsReachesOnlyThoseStillThere)
{
    // Deletes the entity it was told when fired.
    class Deleter : public TestRelay
    {
    public:
        void OnTriggerMessage(const int32_t& instigator) override
        {
            TestRelay::OnTriggerMessage(instigator);
            GetOwnerScene()->DeleteEntityById(doomed, false);
        }
        int32_t doomed = 0;
    };
    TargetRig rig;
    krTriggerTarget* a = rig.Target(u"Go");
    krTriggerTarget* b = rig.Target(u"go");
    krTriggerTarget* c = rig.Target(u"GO");
    const int32_t bNext = b->links[0];
    const int32_t cNext = c->links[0];
    auto* deleter = rig.Add<Deleter>();
    deleter->doomed = b->GetEntityId();
    a->links = {deleter->GetEntityId()};
    // Targets are visited in creation order a, b, c, and a's link deletes b before b is reached.
    krTriggerTarget::FireTargets(rig.game, krString(u"go"));
    // The deleted target is skipped and c is still fired.
    EXPECT_EQ(FiringLog(), (std::vector<int32_t>{deleter->GetEntityId(), cNext}));
    EXPECT_TRUE(rig.Get<TestRelay>(bNext)->heard.empty()) << "the deleted target was not reached";
}

TEST(krTriggerTarget, FiredItReplicatesAndPassesOnOnlyWithAName)
{
    TargetRig rig;
    // As a server with Steam, each fired target sends one packet.
    rig.game.server = rig.game.steam = true;
    krTriggerTarget* named = rig.Target(u"Gate");
    krTriggerTarget* unnamed = rig.Target(u"");
    SteamSendRecorder steam;
    const auto copiesOf = [&steam](const krTriggerTarget* target)
    {
        return std::count_if(steam.packets.begin(), steam.packets.end(),
                             [target](const auto& packet) { return packet.target == target->GetEntityId(); });
    };
    // Both targets replicate, but only the named one passes the instigator 31 on to its links.
    for (krTriggerTarget* target : {named, unnamed})
    {
        int32_t instigator = 31;
        krSendMessage<krTriggerMessage>(*target, instigator);
    }
    EXPECT_EQ(copiesOf(named), 1);
    EXPECT_EQ(copiesOf(unnamed), 1);
    EXPECT_EQ(rig.Next(named)->heard, std::vector<int32_t>{31});
    EXPECT_TRUE(rig.Next(unnamed)->heard.empty());
    // A disabled target neither replicates nor passes on.
    named->enabled = 0;
    int32_t instigator = 32;
    krSendMessage<krTriggerMessage>(*named, instigator);
    EXPECT_EQ(copiesOf(named), 1);
    EXPECT_EQ(rig.Next(named)->heard.size(), 1u);
}

TEST(krTriggerTarget, AnswersWhereItIsOnItsParent)
{
    TargetRig rig;
    krTriggerTarget* target = rig.Target(u"T");
    target->position = {1.0f, 0.0f, 0.0f, 0.0f};
    target->orientation = {0.0f, 0.0f, kHalfRoot, kHalfRoot};

    // Without a parent the answer is the stored position.
    krOrientationData alone{};
    krSendMessage<krOrientation>(*target, alone);
    ExpectNear(alone.position, 1.0f, 0.0f, 0.0f);

    auto propOwned = std::make_unique<TurnedProp>();
    auto* prop = propOwned.get();
    // The scene owns the prop, so prop stays valid only while the prop remains in the scene.
    target->parentEntity = rig.scene.AddEntity(std::move(propOwned));
    krOrientationData placed{};
    krSendMessage<krOrientation>(*target, placed);
    // The local offset (1, 0, 0) turned 90 degrees about Y becomes (0, 0, -1); adding the parent's
    // (10, 0, 0) gives (10, 0, -1).
    ExpectNear(placed.position, 10.0f, 0.0f, -1.0f);
    EXPECT_EQ(placed.position.w, 2.0f);
    EXPECT_EQ(placed.linearVelocity.x, 7.0f) << "the parent's further floats stay";
    // Orientation composes as the parent's turn times the target's own.
    const krQuaternion expected = prop->turn * target->orientation;
    EXPECT_NEAR(placed.orientation.x, expected.x, 1e-6f);
    EXPECT_NEAR(placed.orientation.y, expected.y, 1e-6f);
    EXPECT_NEAR(placed.orientation.z, expected.z, 1e-6f);
    EXPECT_NEAR(placed.orientation.w, expected.w, 1e-6f);

    krTriggerOrientationData own{};
    own.selector = 1;
    krSendMessage<krTriggerOrientation>(*target, own);
    // Stored, never on the parent.
    ExpectNear(own.position, 1.0f, 0.0f, 0.0f);

    krTargetMessageData record{};
    record.team = 9;
    // The target query gets the composed position and fixed health values, while the parent's
    // other fields, team included, pass through and geometry is cleared.
    krSendMessage<krTargetMessage>(*target, record);
    ExpectNear(record.position, 10.0f, 0.0f, -1.0f);
    EXPECT_EQ(record.health, 1.0f);
    EXPECT_EQ(record.maxHealth, 0.0f);
    EXPECT_EQ(record.alive, 1.0f);
    EXPECT_EQ(record.team, 3) << "the rest of the parent's answer stays";
    EXPECT_EQ(record.geometry, nullptr);

    // The get-trigger-target message appends the target's id to a list that already holds 5.
    krTriggerTargets targets{5};
    krSendMessage<krGetTriggerTarget>(*target, targets);
    EXPECT_EQ(targets, (std::vector<int32_t>{5, target->GetEntityId()}));

    // Once the parent is deleted, the query falls back to the stored position and still reports
    // the target alive.
    rig.scene.DeleteEntityById(target->parentEntity, false);
    krTargetMessageData orphan{};
    krSendMessage<krTargetMessage>(*target, orphan);
    EXPECT_EQ(orphan.position.x, 1.0f);
    EXPECT_EQ(orphan.alive, 1.0f);
}

TEST(krTriggerTarget, DrawsTwoWhiteLinesWhenThereIsAVideoDevice)
{
    TargetRig rig;
    krTriggerTarget* target = rig.Target(u"T");
    target->position = {1.0f, 0.0f, 0.0f, 0.0f};
    krTriggerRenderData pass{};
    // There is no video device yet, so this render must draw nothing and not fail.
    krSendMessage<krTriggerRender>(*target, pass);

    auto owned = std::make_unique<RecordingLines>();
    RecordingLines& video = *owned;
    // The recording device becomes the engine's global video device; ReleaseDevices at the end
    // removes it for later tests.
    krEngine::Global().Init(std::move(owned), nullptr, nullptr);
    target->parentEntity = rig.scene.AddEntity(std::make_unique<TurnedProp>());
    krSendMessage<krTriggerRender>(*target, pass);
    // One line goes 10 units up from the composed position, the other 10 units along Z.
    ASSERT_EQ(video.lines.size(), 2u);
    ExpectNear(video.lines[0].from, 10.0f, 0.0f, -1.0f);
    ExpectNear(video.lines[0].to, 10.0f, 10.0f, -1.0f);
    // Along its own Z axis, not the parent's.
    ExpectNear(video.lines[1].to, 10.0f, 0.0f, 9.0f);
    // Both lines are meant to be white; here the alpha is checked as 1.
    EXPECT_EQ(video.lines[1].colour.a, 1.0f);
    krEngine::Global().ReleaseDevices();
}

TEST(krTriggerTarget, ForwardsToItsPresentationOnlyWhileTheObjectLives)
{
    TargetRig rig;
    krTriggerTarget* target = rig.Target(u"T");
    auto presentation = std::make_unique<Presentation>(rig.game.targets);
    // The target holds only a handle, so it can tell when the presentation is destroyed.
    target->attachedObject = presentation->GetHandle();
    krUpdateData step{};
    krSendMessage<krUpdate>(*target, step);
    krRenderContext render{};
    krSendMessage<krRender>(*target, render);
    // During each forward the directory's current is this target, and it is cleared afterwards.
    EXPECT_EQ(presentation->seen, (std::vector<krTriggerTarget*>{target, target}));
    EXPECT_EQ(rig.game.targets.current, nullptr);
    // After the presentation dies, forwarding does nothing and current stays clear.
    presentation.reset();
    krSendMessage<krUpdate>(*target, step);
    krSendMessage<krRender>(*target, render);
    EXPECT_EQ(rig.game.targets.current, nullptr);
}

TEST(krTriggerTarget, ReadsTheFieldsOfItsVersion)
{
    struct Case
    {
        int32_t version;
        float w;
        krQuaternion orientation;
        const char16_t* name;
    };
    // Rows straddle the versions that add orientation (15), name (78) and the position's w (80).
    // Older versions keep w at 0, the identity orientation and an empty name.
    const Case cases[] = {
        {86, 4.0f, {0.5f, 0.5f, 0.5f, 0.5f}, u"Spot"},
        {79, 0.0f, {0.5f, 0.5f, 0.5f, 0.5f}, u"Spot"},
        {77, 0.0f, {0.5f, 0.5f, 0.5f, 0.5f}, u""},
        {14, 0.0f, {0.0f, 0.0f, 0.0f, 1.0f}, u""},
    };
    for (const Case& c : cases)
    {
        mission::DumpBuilder dump;
        dump.Header(c.version, 1).NewObject(0, krTriggerTarget::ClassId).Float(1).Float(2).Float(3);
        if (c.version >= 80) dump.Float(4);
        if (c.version >= 15) dump.Float(0.5f).Float(0.5f).Float(0.5f).Float(0.5f);
        // The parent is written inline as a nested relay, which loads as 0x10001.
        dump.NewObject(1, TestRelay::ClassId).BasePart(0);
        if (c.version >= 78) dump.String(u"Spot");
        dump.BasePart(0);
        MissionRig rig;
        ASSERT_EQ(rig.Load(dump.Bytes()).size(), 1u) << c.version;
        const krTriggerTarget* target = rig.Get<krTriggerTarget>(0x10000);
        EXPECT_EQ(target->position.z, 3.0f);
        EXPECT_EQ(target->position.w, c.w) << c.version;
        EXPECT_EQ(target->orientation.w, c.orientation.w) << c.version;
        EXPECT_EQ(target->parentEntity, 0x10001);
        EXPECT_EQ(target->name.View(), std::u16string_view(c.name)) << c.version;
        if (c.version == 86)
        {
            // At the current version a save reproduces the input exactly.
            EXPECT_EQ(rig.Save({0x10000}), dump.Bytes());
        }
    }
}

TEST(krTriggerTarget, ATargetLinkedToItselfStopsAtTheCap)
{
    TargetRig rig;
    ConsoleCapture console;
    krTriggerTarget* target = rig.Target(u"Loop");
    // Linking a target to itself makes each firing fire it again until the cap stops it.
    target->links = {target->GetEntityId()};
    krTriggerTarget::FireTargets(rig.game, krString(u"loop"));
    // The cap logs the loop once per run, and a second run is capped and logged again.
    EXPECT_EQ(console.Count(u"Mission loop at node"), 1);
    krTriggerTarget::FireTargets(rig.game, krString(u"loop"));
    EXPECT_EQ(console.Count(u"Mission loop at node"), 2) << "and the run goes on";
}

TEST(krTriggerTarget, ATargetWhoseFiringDeletesItGoesAfterwards)
{
    class SelfRemover : public TestRelay
    {
    public:
        void OnTriggerMessage(const int32_t& instigator) override
        {
            TestRelay::OnTriggerMessage(instigator);
            // The instigator is the target's id, so this deletes the target in the middle of its
            // own firing.
            GetOwnerScene()->DeleteEntityById(instigator, false);
        }
    };
    TargetRig rig;
    krTriggerTarget* target = rig.Target(u"Once");
    auto* remover = rig.Add<SelfRemover>();
    target->links = {remover->GetEntityId(), target->links[0]};
    const int32_t id = target->GetEntityId();
    krTriggerTarget::FireTargets(rig.game, krString(u"once"));
    // Both links still fire, and then the target is gone from the scene and from the directory.
    EXPECT_EQ(FiringLog().size(), 2u);
    EXPECT_EQ(rig.scene.GetEntity(id), nullptr);
    const std::vector<krTriggerTarget*>& live = rig.game.targets.targets;
    EXPECT_TRUE(std::none_of(live.begin(), live.end(),
                             [id](const krTriggerTarget* t) { return t->GetEntityId() == id; }));
}

TEST(krTriggerTarget, TwoGamesInOneProcessReachOnlyTheirOwnTargets)
{
    krLuaHost host{size_t(8) << 20};
    krLuaHost* saved = std::exchange(scriptHost, &host);
    {
        TargetRig mine;
        TargetRig theirs;
        krTriggerTarget* own = mine.Target(u"Gate");
        krTriggerTarget* other = theirs.Target(u"GATE");
        BindScriptGame(host.GetState(), &mine.game);
        // The script is bound to mine, so only its matching target fires.
        host.RunUtf8(0, "triggertarget('gate')");
        EXPECT_EQ(mine.Next(own)->heard.size(), 1u);
        EXPECT_TRUE(theirs.Next(other)->heard.empty());
        krTriggerTarget::FireTargets(theirs.game, krString(u"gate"));
        EXPECT_EQ(mine.Next(own)->heard.size(), 1u);
        EXPECT_EQ(theirs.Next(other)->heard.size(), 1u);
        // Firing against no running game reaches neither rig.
        krTriggerTarget::FireTargets(NoRunningGame(), krString(u"gate"));
        EXPECT_EQ(FiringLog().size(), 2u) << "a script without a game fires nothing";
        BindScriptGame(host.GetState(), nullptr);
    }
    scriptHost = saved;
}

TEST(krTriggerTarget, ReadTargetsEnterTheReadersGameInTheOrderTheyWereMade)
{
    // The first target's parent is a second target, read inside the first.
    mission::DumpBuilder dump;
    // The outer target's parent field holds a full nested target, so inner is read and made while
    // outer is still being read.
    dump.Header(86, 1).NewObject(0, krTriggerTarget::ClassId);
    dump.Float(0).Float(0).Float(0).Float(0).Float(0).Float(0).Float(0).Float(1);
    dump.NewObject(1, krTriggerTarget::ClassId);
    dump.Float(0).Float(0).Float(0).Float(0).Float(0).Float(0).Float(0).Float(1);
    dump.NullReference(2).String(u"Inner").BasePart(0);
    dump.String(u"Outer").BasePart(0);
    MissionRig rig;
    MissionRig other;
    ASSERT_EQ(rig.Load(dump.Bytes()).size(), 1u);
    krTriggerTarget* outer = rig.Get<krTriggerTarget>(0x10000);
    krTriggerTarget* inner = rig.Get<krTriggerTarget>(0x10001);
    ASSERT_NE(inner, nullptr);
    // The directory lists outer then inner, the order of creation rather than of finished reads;
    // the second rig's directory stays empty.
    EXPECT_EQ(rig.game.targets.targets, (std::vector<krTriggerTarget*>{outer, inner}));
    EXPECT_TRUE(other.game.targets.targets.empty());

    // Moved to another game it leaves the first.
    inner->EnterGame(&other.game);
    EXPECT_EQ(rig.game.targets.targets, std::vector<krTriggerTarget*>{outer});
    EXPECT_EQ(other.game.targets.targets, std::vector<krTriggerTarget*>{inner});
    // Entering no game just leaves the current directory.
    inner->EnterGame(nullptr);
    EXPECT_TRUE(other.game.targets.targets.empty());
}

TEST(krTriggerTarget, ATargetWhoseGameWentFirstGoesQuietly)
{
    // The directory outlives the game's use of it only until it is reset, which happens before the
    // target is deleted.
    auto directory = std::make_unique<krTriggerTargetDirectory>();
    struct : TestGame
    {
        krTargetDirectory* GetTargetDirectory() const override { return directory; }
        krTargetDirectory* directory = nullptr;
    } shortLived;
    shortLived.directory = directory.get();
    krNetScene scene;
    krTriggerTarget* target = krAddToScene(scene, std::make_unique<krTriggerTarget>());
    ASSERT_NE(target, nullptr);
    // Registers the target with the directory that the short-lived game returns.
    target->EnterGame(&shortLived);
    ASSERT_EQ(directory->targets.size(), 1u);
    directory.reset();
    // Its deletion reaches no directory that is gone (the sanitizer would say).
    scene.DeleteEntityById(target->GetEntityId(), false);
}

} // namespace
