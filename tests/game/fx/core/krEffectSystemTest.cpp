// The effect's timeline: start delays from its own generator, entry, steps
// and release of timed components, auto-release, placement and variables handed
// on, destroy effects and their chain depth, game resets.
#include "game/fx/core/krCameraRumble.h"
#include "game/fx/core/krEffectStartDelays.h"
#include "game/fx/core/krVarController.h"
#include "tests/game/fx/core/krEffectTestRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using fxfile::EffectFile;

TEST(krEffectSystemTest, StartDelaysComeFromTheEffectsOwnGeneratorSeededByItsPlace)
{
    EffectRig rig;
    rig.Put("FX\\Delays.xml", EffectFile()
                                  .Add({"Null", {{"Start0", "1"}, {"Start1", "3"}}, {}})
                                  .Add({"Null", {{"Start", "0"}}, {}})
                                  .Add({"Null", {{"Start0", "1"}, {"Start1", "3"}}, {}})
                                  .Text());
    // The second spawn is the first mirrored through the origin. Equal countdowns below show that
    // the seed ignores the signs of the coordinates.
    const krEffectSystem* a = rig.Spawn("FX\\Delays.xml", {3.0f, 4.0f, 0.0f, 0.0f});
    const krEffectSystem* b = rig.Spawn("FX\\Delays.xml", {-3.0f, -4.0f, 0.0f, 0.0f});
    ASSERT_EQ(a->timedParts.size(), 3u);
    EXPECT_FLOAT_EQ(a->timedParts[0].countdown, 1.4915136f);
    // Start 0 sets both bounds to 0, so the countdown is exactly 0 whatever the generator gives.
    EXPECT_EQ(a->timedParts[1].countdown, 0.0f);
    EXPECT_FLOAT_EQ(a->timedParts[2].countdown, 2.8744812f);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(a->timedParts[i].countdown, b->timedParts[i].countdown);
    // Origin and a far place give different draws, so the place, not spawn order, selects the
    // sequence.
    const krEffectSystem* origin = rig.Spawn("FX\\Delays.xml");
    EXPECT_FLOAT_EQ(origin->timedParts[0].countdown, 1.4721359f);
    const krEffectSystem* far = rig.Spawn("FX\\Delays.xml", {100.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(far->timedParts[0].countdown, 1.2231845f);
}

TEST(krEffectSystemTest, PlacesNoIntegerHoldsSeedTheDelaysWithZero)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN, infinity and a 4e9 place all fall back to seed 0, the same as the origin itself. Only a
    // finite, modest place such as (3,4,0) gives a nonzero seed, here 25.
    for (const krVertex at : {krVertex{nan, 0, 0, 0}, krVertex{inf, 0, 0, 0}, krVertex{4e9f, 4e9f, 4e9f, 0},
                              krVertex{0, 0, 0, 0}})
        EXPECT_EQ(krEffectStartDelays::Seed(krMatrix34::FromRotation(krMatrix33::Identity, at)), 0u);
    EXPECT_EQ(krEffectStartDelays::Seed(krMatrix34::FromRotation(krMatrix33::Identity, {3, 4, 0, 0})), 25u);
}

TEST(krEffectSystemTest, APartEntersWhenDueStepsWhileItLivesAndIsReleasedAfter)
{
    EffectRig rig;
    // Components: due at 1.4915136 s (entry in the 6th step), TTL 0.5 at once, TTL -1 at once.
    rig.Put("FX\\Life.xml", EffectFile()
                                .Add({"Sound", {{"Start0", "1"}, {"Start1", "3"}, {"TTL", "0.5"}}, {}})
                                .Add({"Sound", {{"Start", "0"}, {"TTL", "0.5"}}, {}})
                                .Add({"Sound", {{"Start", "0"}, {"TTL", "-1"}}, {}})
                                .Text());
    krEffectSystem* effect = rig.Spawn("FX\\Life.xml", {3.0f, 4.0f, 0.0f, 0.0f});
    PartEar* late = rig.PartOf<PartEar>(*effect, 0);
    PartEar* now = rig.PartOf<PartEar>(*effect, 1);
    PartEar* dead = rig.PartOf<PartEar>(*effect, 2);
    ASSERT_TRUE(late && now && dead);
    // Parts due at spawn enter when the effect joins the scene, including the one whose TTL is
    // already negative.
    EXPECT_EQ(late->adds, 0);
    EXPECT_EQ(now->adds, 1);
    EXPECT_EQ(dead->adds, 1);
    rig.Step();
    // The dead component is gone without a step; the live one stepped once.
    EXPECT_EQ(effect->timedParts.size(), 2u);
    // The step time handed to the part is the rig's default dt of 0.25.
    EXPECT_EQ(now->steps, std::vector<float>{0.25f});
    rig.Step();
    EXPECT_EQ(now->steps.size(), 2u);
    EXPECT_EQ(effect->timedParts.size(), 2u);
    rig.Step();
    // At 0.25 s per step, the 0.5 s part is stepped twice and released on the third step.
    ASSERT_EQ(effect->timedParts.size(), 1u);
    // After five steps 1.25 s have passed, still short of the late part's due time.
    for (int step = 4; step <= 5; ++step)
        rig.Step();
    EXPECT_EQ(late->adds, 0);
    // The sixth step reaches 1.5 s and the part enters. Entry uses that step, so it is stepped
    // only from the seventh.
    rig.Step();
    EXPECT_EQ(late->adds, 1);
    EXPECT_TRUE(late->steps.empty());
    rig.Step();
    EXPECT_EQ(late->steps.size(), 1u);
}

TEST(krEffectSystemTest, AnAutoReleaseEffectGoesWithItsLastPartAndStartsOneDestroyEffect)
{
    EffectRig rig;
    rig.Put("FX\\Boom.xml", EffectFile()
                                .Add({"Sound", {{"Start", "0"}, {"TTL", "0.25"}}, {}})
                                .Add(fxfile::DestroyEffect("FX\\Debris*.xml"))
                                .Text());
    rig.Put("FX\\Debris1.xml", EffectFile().Add({"Sound", {{"Start", "0"}}, {}}).Text());
    krEffectSystem* effect = rig.Spawn("FX\\Boom.xml", {1.0f, 2.0f, 3.0f, 0.0f});
    ASSERT_EQ(effect->destroyEffects.size(), 1u);
    // The owner variable carries text; the effect parses 17 from it into ownerId.
    krUpdateEffectVarData owner{EffectVarOwnerId(), u"17"};
    krSendMessage<krUpdateEffectVar>(*effect, owner);
    EXPECT_EQ(effect->ownerId, 17);
    const int32_t id = effect->GetEntityId();
    // The component steps once (its TTL reaches 0) and is released in the next step.
    rig.Step();
    EXPECT_NE(rig.scene.GetEntity(id), nullptr);
    // With its only timed part released and autoRelease on, the effect leaves in the same step and
    // starts its destroy effect.
    rig.Step();
    EXPECT_EQ(rig.scene.GetEntity(id), nullptr);
    const std::vector<krEffectSystem*> effects = rig.Effects();
    ASSERT_EQ(effects.size(), 1u);
    // The Debris*.xml pattern resolved to the one matching file.
    EXPECT_TRUE(effects[0]->GetFileName().EqualsW(u"FX\\Debris1.xml"));
    EXPECT_EQ(effects[0]->ownerId, 17);
    // The destroy effect gets the owner, the placement (z = 3) and a chain depth one greater than
    // the spawning effect's.
    EXPECT_EQ(effects[0]->transform.m[2][3], 3.0f);
    EXPECT_EQ(effects[0]->GetChainDepth(), 1);
}

TEST(krEffectSystemTest, PermanentPartsKeepAnEffectAndAnEmptyOneGoesAtOnce)
{
    EffectRig rig;
    rig.Put("FX\\Empty.xml", EffectFile().Text());
    const int32_t empty = rig.Spawn("FX\\Empty.xml")->GetEntityId();
    auto keptOwned = std::make_unique<krEffectSystem>(rig.game, krString(u"FX\\Empty.xml"), true);
    krEffectSystem* kept = keptOwned.get();
    // The permanent part is pushed with entity id 0. Adding the effect to the scene puts the part
    // in too and records its id.
    kept->permanentParts.push_back({PartEar::Make(rig.game).receiver, 0});
    rig.scene.AddEntity(std::move(keptOwned));
    EXPECT_NE(kept->permanentParts[0].entityId, 0);
    rig.Step();
    // An auto-release effect with no parts of either kind goes at its first step.
    EXPECT_EQ(rig.scene.GetEntity(empty), nullptr);
    EXPECT_EQ(rig.scene.GetEntity(kept->GetEntityId()), kept);
}

TEST(krEffectSystemTest, PlacementAndVariablesReachEveryLivingPartStartedOrNot)
{
    EffectRig rig;
    rig.Put("FX\\Ears.xml", EffectFile()
                                .Add({"Sound", {{"Start", "0"}}, {}})
                                .Add({"Sound", {{"Start", "5"}}, {}})
                                .Add({"Sound", {{"Start", "0"}, {"TTL", "0"}}, {}})
                                .Text());
    auto effectOwned = std::make_unique<krEffectSystem>(rig.game, krString(u"FX\\Ears.xml"), false);
    krEffectSystem* effect = effectOwned.get();
    // The local offset (0,1,0) is combined with the placement (2,0,0), so each part's translation
    // is (2,1,0).
    effect->localOffset = krMatrix34::FromRotation(krMatrix33::Identity, {0.0f, 1.0f, 0.0f, 0.0f});
    EffectRig::Place(*effect, {2.0f, 0.0f, 0.0f, 0.0f});
    rig.scene.AddEntity(std::move(effectOwned));
    // A null value is accepted, and the owner id parses to 0.
    krUpdateEffectVarData empty{EffectVarOwnerId(), nullptr};
    krSendMessage<krUpdateEffectVar>(*effect, empty);
    EXPECT_EQ(effect->ownerId, 0);
    // Both the started part (Start 0) and the one due in 5 s get the placement and the variable.
    for (size_t i = 0; i < 2; ++i)
    {
        const PartEar* ear = rig.PartOf<PartEar>(*effect, i);
        ASSERT_TRUE(ear);
        ASSERT_EQ(ear->placements.size(), 1u);
        EXPECT_EQ(ear->placements[0].m[0][3], 2.0f);
        EXPECT_EQ(ear->placements[0].m[1][3], 1.0f);
        EXPECT_EQ(ear->variables.size(), 1u);
    }
    // The part with TTL 0 still exists before any step but is no longer living, so it is handed no
    // variable.
    EXPECT_TRUE(rig.PartOf<PartEar>(*effect, 2)->variables.empty());
}

// On entering the scene it takes the effect that started it out of there.
class Evictor : public krMessageReceiver
{
    KR_CLASS(Evictor, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<Evictor>& messages)
    {
        messages.Handle<krSceneAdd, &Evictor::OnAdd>();
    }
    explicit Evictor(krEffectSystem& effect) : effect_(effect) {}
    // Takes the effect out of the scene and keeps ownership of it here, while the effect is still
    // adding this part.
    void OnAdd() { evicted = GetOwnerScene()->TakeEntity(&effect_, true); }

    std::unique_ptr<krEffectSystem> evicted;

private:
    krEffectSystem& effect_;
};

TEST(krEffectSystemTest, APartWhoseEntryMakesItsEffectLeaveIsTheScenesAlone)
{
    EffectRig rig;
    rig.Put("FX\\Empty.xml", EffectFile().Text());
    auto owned = std::make_unique<krEffectSystem>(rig.game, krString(u"FX\\Empty.xml"), false);
    krEffectSystem* effect = owned.get();
    auto made = std::make_unique<Evictor>(*effect);
    Evictor& part = *made;
    // Only the part is given; the rest of the timing is left at its defaults, which the assert
    // below shows makes the part enter as the effect is added.
    effect->timedParts.push_back({std::move(made)});
    rig.scene.AddEntity(std::move(owned));
    ASSERT_EQ(part.evicted.get(), effect);
    // The effect let go of the part when it entered, so the effect's own removal by the Evictor
    // cannot delete it.
    EXPECT_TRUE(effect->timedParts.empty());
    // The effect let it go on entry, so its leaving deleted nothing.
    EXPECT_EQ(rig.scene.GetEntity(part.GetEntityId()), &part);
}

TEST(krEffectSystemTest, RemovalDeletesTimedPartsLoudlyAndAResetQuietly)
{
    EffectRig rig;
    rig.Put("FX\\Inner.xml", EffectFile().Add(fxfile::DestroyEffect("FX\\After.xml")).Text());
    rig.Put("FX\\After.xml", EffectFile().Add({"Sound", {{"Start", "0"}}, {}}).Text());
    rig.Put("FX\\Outer.xml", EffectFile().Add({"Sound", {{"Start", "0"}}, {}}).Text());
    krEffectSystem* outer = rig.Spawn("FX\\Outer.xml", {}, false);
    PartEar* ear = rig.PartOf<PartEar>(*outer);
    ASSERT_TRUE(ear);
    // A component that is an effect: its own destroy effect starts when the outer one goes.
    auto inner = std::make_unique<krEffectSystem>(rig.game, krString(u"FX\\Inner.xml"), false);
    // Given a countdown of 0.1 and a huge TTL, the inner effect enters at the next step and stays.
    outer->timedParts.push_back({std::move(inner), 0, nullptr, 0.0f, 0.0f, 1e14f, 0.1f});
    rig.Step();
    ASSERT_NE(outer->timedParts.back().entityId, 0);
    const int32_t earId = outer->timedParts[0].entityId;
    // A non-quiet delete removes the ear. It also removes the inner effect, which starts
    // After.xml, the one effect left.
    rig.scene.DeleteEntityById(outer->GetEntityId(), false);
    EXPECT_EQ(rig.scene.GetEntity(earId), nullptr);
    const std::vector<krEffectSystem*> left = rig.Effects();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0]->GetFileName().EqualsW(u"FX\\After.xml"));

    krSignalData reset{};
    rig.Put("FX\\Boom.xml", EffectFile().Add(fxfile::DestroyEffect("FX\\After.xml")).Text());
    krEffectSystem* boom = rig.Spawn("FX\\Boom.xml");
    // A reset sent to Boom removes it without starting its destroy effect, so one effect remains
    // rather than two.
    krSendMessage<krGameReset>(*boom, reset);
    EXPECT_EQ(rig.Effects().size(), 1u);
}

TEST(krEffectSystemTest, AFileThatNamesItselfAsItsDestroyEffectStopsAtTheChainDepth)
{
    EffectRig rig;
    // Self*.xml matches the file itself, so each destroy effect would start another one.
    rig.Put("FX\\Self.xml", EffectFile().Add(fxfile::DestroyEffect("FX\\Self*.xml")).Text());
    rig.Spawn("FX\\Self.xml");
    for (int step = 0; step < 20; ++step)
        rig.Step();
    EXPECT_TRUE(rig.Effects().empty());
    // The chain ends at the depth limit with a single not started line, and nothing is left after
    // 20 steps.
    EXPECT_EQ(rig.console.Count(u"not started"), 1);
}

TEST(krEffectSystemTest, ACloneCopiesTimingAndPrototypesButNoContainers)
{
    EffectRig rig;
    rig.Put("FX\\Two.xml", EffectFile()
                               .Add({"Sound", {{"Start0", "1"}, {"Start1", "2"}, {"TTL", "3"}}, {}})
                               .Add({"Null", {{"TTL", "4"}}, {}})
                               .Add(fxfile::DestroyEffect("FX\\Two.xml"))
                               .Text());
    krEffectSystem source(rig.game, krString(u"FX\\Two.xml"), true);
    source.permanentParts.push_back({PartEar::Make(rig.game).receiver, 0});
    std::unique_ptr<krMessageReceiver> made(source.Clone());
    auto* copy = static_cast<krEffectSystem*>(made.get());
    ASSERT_EQ(copy->timedParts.size(), 2u);
    // Permanent parts are not copied by Clone.
    EXPECT_TRUE(copy->permanentParts.empty());
    // The timed part is cloned into a new PartEar rather than shared, and the copy's prototype
    // link is null.
    EXPECT_NE(copy->timedParts[0].part.get(), source.timedParts[0].part.get());
    EXPECT_TRUE(copy->timedParts[0].part->IsKindOf(PartEar::ClassId));
    EXPECT_EQ(copy->timedParts[0].prototype, nullptr);
    EXPECT_EQ(copy->timedParts[0].start1, 2.0f);
    EXPECT_EQ(copy->timedParts[0].timeToLive, 3.0f);
    // An entry with no part, from the Null element, keeps a null part but is still copied with its
    // timing.
    EXPECT_EQ(copy->timedParts[1].part.get(), nullptr);
    EXPECT_EQ(copy->destroyEffects.size(), 1u);
}
} // namespace

namespace
{
TEST(krEffectSystemTest, NamesAndClassesHashAsTheEngineRuleSays)
{
    EXPECT_EQ(uint32_t(EffectVarOwnerId()), 0xF2C53A06u);
    // The owner variable's id is the hash of the name ownerid.
    EXPECT_EQ(krString(u"ownerid").Hash(), 0xF2C53A06u);
    EXPECT_EQ(krString(u"HitID").Hash(), 0x127917F8u);
    EXPECT_EQ(krString(u"FX\\Explosion.xml").Hash(), 0x19918450u);
    // The path hash ignores letter case, which is what lets a differently cased name hit the
    // effect cache.
    EXPECT_EQ(krString(u"fx\\explosion.XML").Hash(), 0x19918450u);
    EXPECT_EQ(krString(u"Smoke").Hash(), 0xC2B52019u);
    EXPECT_EQ(uint32_t(krEffectSystem::ClassId), 0x253A54F1u);
    EXPECT_EQ(uint32_t(krCameraRumble::ClassId), 0x0E70F0E6u);
    EXPECT_EQ(uint32_t(krVarController::ClassId), 0x1F245065u);
}
} // namespace
