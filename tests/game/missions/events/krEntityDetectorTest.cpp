/*
 * Tests krEntityDetector, an entity that keeps a sphere and reports watched entities going in or
 * out of it as krVolumeEnter and krVolumeLeave messages to the entity named by reportTo. The
 * sphere is either fixed or follows a carrier entity. Each test builds an EventRig, places box
 * bodies, and makes the detector with rig.Detector(follow, position, radius, die, watched,
 * reportTo). It then drives one update at a time with EventRig::Update and reads a VolumeEar's
 * reports through TakeHeard, which empties the list so that each check sees only the latest
 * update.
 */
#include "game/missions/events/krEntityDetector.h"

#include "tests/game/missions/events/krEventTestRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using Heard = VolumeEar::Heard;

// Every fixed sphere sits here, and AtX changes only x, so the x distance alone decides touching.
// Bodies at x 10, 20 and 30 are 40, 30 and 20 from the centre, far beyond radius 3 plus the box
// half size 1.
const krVertex kCentre{50.0f, 0.0f, 50.0f, 0.0f};
constexpr float kRadius = 3.0f;

krVertex AtX(float x)
{
    return {x, 0.0f, 50.0f, 0.0f};
}

// Takes the detector out of the scene when it hears from it.
class RemovingEar : public VolumeEar
{
    KR_CLASS(RemovingEar, VolumeEar)
public:
    static void DeclareMessages(krMessageDeclarer<RemovingEar>& messages)
    {
        messages.Handle<krVolumeLeave, &RemovingEar::OnLeaveAndRemove>();
    }
    int32_t detector = 0;

private:
    // Records the leave the way VolumeEar does, then deletes the detector named by the detector
    // field, which the test must set before the first update.
    void OnLeaveAndRemove(const krVolumeData& event)
    {
        heard.push_back({-1, event.target, event.entity});
        GetOwnerScene()->DeleteEntityById(detector, false);
    }
};

TEST(krEntityDetector, EveryWatchedEntityIsReportedAtTheFirstUpdateThenOnlyItsChanges)
{
    // With no carrier every report carries target 0, and each body starts outside, so the first
    // update sends one leave per watched id, in list order.
    EventRig rig;
    VolumeEar* ear = rig.Entity<VolumeEar>();
    const int32_t a = rig.Body(AtX(10))->GetEntityId();
    EventBody* b = rig.Body(AtX(20));
    const int32_t c = rig.Body(AtX(30))->GetEntityId();
    krEntityDetector* detector =
        rig.Detector(0, kCentre, kRadius, 1, {a, b->GetEntityId(), c}, ear->GetEntityId());
    EventRig::Update(*detector);
    EXPECT_EQ(ear->TakeHeard(), (std::vector<Heard>{{-1, 0, a}, {-1, 0, b->GetEntityId()}, {-1, 0, c}}));
    // Nothing moved, so the second update has no change to report.
    EventRig::Update(*detector);
    EXPECT_TRUE(ear->TakeHeard().empty());

    // Driving through: one enter at the first update that touches, one leave at
    // the first that does not (box half size 1, sphere radius 3).
    std::vector<int32_t> changesAt;
    // b sits at x 40.5 + step with box half size 1. At step 5 (x 45.5) its nearest face is 3.5
    // from the centre, outside radius 3. At step 6 (x 46.5) it is 2.5, inside. At step 13 (x 53.5)
    // it is 2.5, still inside. At step 14 (x 54.5) it is 3.5 again, outside.
    for (int32_t step = 0; step < 20; ++step)
    {
        b->MoveTo(AtX(40.5f + float(step)));
        EventRig::Update(*detector);
        for (const Heard& heard : ear->TakeHeard())
        {
            EXPECT_EQ(heard.entity, b->GetEntityId());
            // kind * step stores +step for an enter and -step for a leave, so the sign and the
            // value together give the kind and the moment of each report.
            changesAt.push_back(heard.kind * step);
        }
    }
    EXPECT_EQ(changesAt, (std::vector<int32_t>{6, -14})) << "in at x 46.5, out at x 54.5";
}

TEST(krEntityDetector, WatchedIdsWithoutEntityOrGeometryAreDroppedSilently)
{
    EventRig rig;
    VolumeEar* ear = rig.Entity<VolumeEar>();
    const int32_t first = rig.Body(kCentre)->GetEntityId();
    const int32_t prop = rig.Entity<TestProp>()->GetEntityId();
    const int32_t last = rig.Body(AtX(10))->GetEntityId();
    krEntityDetector* detector =
        rig.Detector(0, kCentre, kRadius, 0, {0x7FFF0000, first, prop, 0x7FFF0001, last}, ear->GetEntityId());
    EventRig::Update(*detector);
    EXPECT_EQ(ear->TakeHeard(), (std::vector<Heard>{{1, 0, first}, {-1, 0, last}}));
    ASSERT_EQ(detector->watchList.size(), 2u);
    EXPECT_EQ(detector->watchList[1].entityId, last);

    // Without its volume trigger it keeps its states and sends nothing.
    detector->reportTo = 0x7FFF0002;
    rig.scene.GetEntity(last)->Release(true);
    static_cast<EventBody*>(rig.scene.GetEntity(first))->MoveTo(AtX(10));
    EventRig::Update(*detector);
    ASSERT_EQ(detector->watchList.size(), 1u);
    // first moved out to x 10, and its state still follows: inside drops to 0 even though no leave
    // could be sent.
    EXPECT_EQ(detector->watchList[0].inside, 0);
    EXPECT_TRUE(ear->TakeHeard().empty());
}

TEST(krEntityDetector, ACarrierThatGoesLeavesTheSphereWhereItWasOrTakesTheDetectorAlong)
{
    // Runs once with the detector kept and once with it removed when its carrier goes. Both bodies
    // start at the centre, so the first report is an enter with the carrier's id as target.
    for (const uint8_t dieWithFollowed : {0, 1})
    {
        EventRig rig;
        VolumeEar* ear = rig.Entity<VolumeEar>();
        EventBody* carrier = rig.Body(kCentre);
        EventBody* watched = rig.Body(kCentre);
        const int32_t carrierId = carrier->GetEntityId();
        const int32_t id = watched->GetEntityId();
        krEntityDetector* detector =
            rig.Detector(carrierId, {}, kRadius, dieWithFollowed, {id}, ear->GetEntityId());
        const int32_t detectorId = detector->GetEntityId();
        EventRig::Update(*detector);
        EXPECT_EQ(ear->TakeHeard(), (std::vector<Heard>{{1, carrierId, id}}));

        carrier->Release(true);
        watched->MoveTo(AtX(10));
        EventRig::Update(*detector);
        // The update that finds the carrier gone tests nothing, so the move of watched to x 10 is
        // not reported on that update.
        EXPECT_TRUE(ear->TakeHeard().empty()) << "the update that finds the carrier gone tests nothing";
        if (dieWithFollowed)
        {
            EXPECT_EQ(rig.scene.GetEntity(detectorId), nullptr);
            continue;
        }
        // A kept detector forgets its carrier. The next update then tests again and reports the
        // leave with target 0.
        EXPECT_EQ(detector->followId, 0);
        EventRig::Update(*detector);
        EXPECT_EQ(ear->TakeHeard(), (std::vector<Heard>{{-1, 0, id}}));
        EXPECT_EQ(detector->GetSphere().GetPosition().x, kCentre.x) << "the sphere stays at its last place";
    }
}

TEST(krEntityDetector, TheOffsetTurnsWithTheCarrier)
{
    EventRig rig;
    EventBody* carrier = rig.Body({100.0f, 2.0f, 100.0f, 0.0f});
    krEntityDetector* detector =
        rig.Detector(carrier->GetEntityId(), {0.0f, 0.0f, 5.0f, 0.0f}, 1.0f, 1, {}, 0);
    EventRig::Update(*detector);
    krVertex at = detector->GetSphere().GetPosition();
    EXPECT_FLOAT_EQ(at.x, 100.0f);
    EXPECT_FLOAT_EQ(at.y, 2.0f);
    EXPECT_FLOAT_EQ(at.z, 105.0f)
        << "a carrier that writes only its position leaves the rotation at identity";

    // A quarter turn about the vertical axis takes (0, 0, 5) to (5, 0, 0).
    carrier->turned = true;
    // (0, √0.5, 0, √0.5) is a 90 degree turn about y, so the detector lands at (100 + 5, 2, 100 +
    // 0). Checking two updates shows the result is recomputed from the carrier each time rather
    // than added up.
    carrier->turn = {0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)};
    for (int32_t update = 0; update < 2; ++update)
    {
        EventRig::Update(*detector);
        at = detector->GetSphere().GetPosition();
        EXPECT_NEAR(at.x, 105.0f, 1e-4f);
        EXPECT_NEAR(at.y, 2.0f, 1e-4f);
        EXPECT_NEAR(at.z, 100.0f, 1e-4f);
    }
}

TEST(krEntityDetector, AnswersWhereItIsItsTargetRecordAndItsSphere)
{
    EventRig rig;
    krEntityDetector* detector = rig.Detector(0, kCentre, kRadius, 1, {}, 0);
    krSphereGeometry& sphere = detector->GetSphere();
    EXPECT_EQ(sphere.GetRadius(), kRadius);
    // The sphere is flagged both Quiet and Query, sits disabled in the rig's world, and has no
    // receiver. It is only asked about, and never takes part in collisions.
    EXPECT_EQ(sphere.flags & (krGeometry::Quiet | krGeometry::Query), krGeometry::Quiet | krGeometry::Query);
    EXPECT_EQ(sphere.GetCategoryBits(), 0x10u);
    EXPECT_EQ(sphere.GetCollideBits(), 0xFFFFFFFFu);
    EXPECT_FALSE(sphere.IsEnabled()) << "the collision pass never meets it";
    EXPECT_EQ(sphere.world, &rig.owner.world);
    EXPECT_EQ(sphere.receiver, nullptr);

    krTargetMessageData target{};
    target.velocity = {1.0f, 2.0f, 3.0f, 0.0f};
    target.team = 7;
    // The target answer fills geometry, position, health, maxHealth, factor and an identity
    // orientation. It leaves the caller's velocity and team as they were.
    ASSERT_EQ(krSendMessage<krTargetMessage>(*detector, target), 1);
    EXPECT_EQ(target.geometry, &sphere);
    EXPECT_EQ(target.position.x, kCentre.x);
    EXPECT_EQ(target.position.z, kCentre.z);
    EXPECT_EQ(target.health, 1.0f) << "word 13: shown on the HUD map";
    EXPECT_EQ(target.maxHealth, 0.0f) << "word 14";
    EXPECT_EQ(target.velocity.y, 2.0f);
    EXPECT_EQ(target.factor, 1.0f);
    EXPECT_EQ(target.team, 7);
    EXPECT_EQ(target.orientation.w, 1.0f);

    krOrientationData pose{};
    pose.linearVelocity = {4.0f, 5.0f, 6.0f, 7.0f};
    // krOrientation fills position and orientation, while linearVelocity, w included, keeps what
    // the sender put in.
    ASSERT_EQ(krSendMessage<krOrientation>(*detector, pose), 1);
    EXPECT_EQ(pose.position.x, kCentre.x);
    EXPECT_EQ(pose.linearVelocity.w, 7.0f);
    EXPECT_EQ(pose.orientation.w, 1.0f);

    krGetGeometryData geometry{};
    ASSERT_EQ(krSendMessage<krGetGeometry>(*detector, geometry), 1);
    EXPECT_EQ(geometry.geometry, &sphere);
    // It answers like a target yet is not a krTrigger kind.
    EXPECT_FALSE(detector->IsKindOf(krTrigger::ClassId));
}

TEST(krEntityDetector, AGameResetRemovesItAndItsSphere)
{
    EventRig rig;
    VolumeEar* ear = rig.Entity<VolumeEar>();
    const int32_t body = rig.Body(kCentre)->GetEntityId();
    krEntityDetector* detector = rig.Detector(0, kCentre, kRadius, 0, {body}, ear->GetEntityId());
    const int32_t id = detector->GetEntityId();
    krSignalData reset{};
    // The reset deletes the detector at once. A later broadcast update therefore finds no detector
    // to report anything.
    ASSERT_EQ(krSendMessage<krGameReset>(*detector, reset), 1);
    EXPECT_EQ(rig.scene.GetEntity(id), nullptr);
    krUpdateData step{};
    rig.scene.Broadcast<krUpdate>(step);
    EXPECT_TRUE(ear->TakeHeard().empty());
}

TEST(krEntityDetector, AReportThatRemovesTheDetectorEndsItsUpdate)
{
    EventRig rig;
    RemovingEar* ear = rig.Entity<RemovingEar>();
    const int32_t first = rig.Body(AtX(10))->GetEntityId();
    const int32_t second = rig.Body(AtX(20))->GetEntityId();
    // Both bodies start outside. The ear deletes the detector while hearing first's leave, so
    // second's leave is never sent: the update stops once its own entity is gone.
    krEntityDetector* detector = rig.Detector(0, kCentre, kRadius, 0, {first, second}, ear->GetEntityId());
    ear->detector = detector->GetEntityId();
    EventRig::Update(*detector);
    EXPECT_EQ(ear->TakeHeard(), (std::vector<Heard>{{-1, 0, first}}));
    EXPECT_EQ(rig.scene.GetEntity(ear->detector), nullptr);
}

} // namespace
