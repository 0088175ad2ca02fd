/*
 * Tests skeleton playback. Animations made by the skeleton writer are registered with
 * AddAnimation, started with Play or adopted as records, and advanced by Update, after which the
 * skeleton's per-slot matrices, layer list and root motion are checked. The fixture writes a
 * three-bone skeleton, Scene(Root(Spine)), to a mounted folder and loads it with no mesh. Helpers
 * build two-track animations in which Root follows a path and Spine turns about z. Cases cover
 * fading in, replacing, half-weight blending, removal, frame stepping and loop counts, root
 * motion, unplayable or empty input, durations of zero, below zero or NaN, and the bone box frame.
 */
#include "engine/mesh/krAnimation.h"
#include "engine/mesh/krSkeleton.h"
#include "tests/engine/mesh/MeshTestSupport.h"
#include "tests/support/krFileTestMount.h"
#include "tools/skeleton/SkeletonWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{

using skeleton::AnimationLayout;
using skeleton::Bone;
using skeleton::Frame;

// The up point sits one unit above the head on y.
Bone PlacedBone(const char* name, int32_t index, krVertex head, krVertex tail,
                std::vector<Bone> children = {})
{
    Bone bone = NamedBone(name, index, std::move(children));
    bone.head = head;
    bone.tail = tail;
    bone.upPoint = {head.x, head.y + 1.0f, head.z, 0.0f};
    return bone;
}

// Tracks "Root" and "Spine"; frame i places Root at rootPath[i] and turns Spine
// by spineTurns[i] quarter turns about z, lifted by 1.
AnimationLayout TwoTracks(std::vector<float> durations, std::vector<krVertex> rootPath,
                          std::vector<int> spineTurns)
{
    AnimationLayout layout;
    layout.tracks = {"Root", "Spine"};
    for (size_t i = 0; i < durations.size(); ++i)
    {
        Frame frame;
        frame.duration = durations[i];
        // The sine and cosine of one angle in the z and w parts make a turn about z.
        const float angle = float(spineTurns[i]) * 0.78539816f;
        frame.keys.push_back({rootPath[i], krQuaternion::Identity});
        frame.keys.push_back({{0, 0, 1, 0}, {0, 0, std::sin(angle), std::cos(angle)}});
        layout.frames.push_back(frame);
    }
    return layout;
}

std::unique_ptr<krAnimation> AnimationOf(const AnimationLayout& layout)
{
    const std::vector<uint8_t> bytes = skeleton::WriteAnimation(layout);
    krMemoryReadStream stream = StreamOf(bytes);
    return std::make_unique<krAnimation>(stream, krString(u"Test.KRA"));
}

// Frame i puts Root at z 2i and turns Spine by i quarter turns, so the root moves 2 per frame.
std::unique_ptr<krAnimation> Walk(std::vector<float> durations)
{
    std::vector<krVertex> path;
    std::vector<int> turns;
    for (size_t i = 0; i < durations.size(); ++i)
    {
        path.push_back({0, 0, 2.0f * float(i), 0});
        turns.push_back(int(i));
    }
    return AnimationOf(TwoTracks(std::move(durations), std::move(path), std::move(turns)));
}

void ExpectVertexNear(const krVertex& v, float x, float y, float z, float tolerance = 1e-4f)
{
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

class krSkeletonPlayback : public testing::Test
{
protected:
    krSkeletonPlayback()
    {
        // Scene(Root(Spine)): Root is the root bone.
        skeleton::SkeletonLayout layout;
        Bone spine = PlacedBone("Spine", 2, {0, 0, 1, 0}, {0, 0, 2, 0});
        spine.boxHalfSize = {0.5f, 0.5f, 0.5f, 0};
        spine.boxCentre = {0, 0, 1.5f, 0};
        layout.bones.push_back(PlacedBone("Scene", 0, {}, {0, 0, 0, 0},
                                          {PlacedBone("Root", 1, {0, 0, 0, 0}, {0, 0, 1, 0}, {spine})}));
        const std::vector<uint8_t> bytes = skeleton::WriteSkeleton(layout);
        folder.Write("Body.KRSK", std::string(bytes.begin(), bytes.end()));
        // No mesh is given, so only the bones and matrices take part.
        body = std::make_unique<krSkeleton>(krString(u"Body.KRSK"), nullptr);
    }

    // A slot's box centre in skeleton space: the box frame of the bone with that index applied to
    // that slot's matrix.
    krVertex BoxCentre(int32_t slot) const
    {
        krVertex p;
        krQuaternion r;
        krBoneBoxFrame::Of(*FindSlot(body->GetBones(), slot))
            .BoneToBox(body->GetMatrices()[size_t(slot)], p, r);
        return p;
    }

    // Bones are stored as a tree, so a slot is found by a depth-first search on index.
    static const krBone* FindSlot(const std::vector<krBone>& bones, int32_t slot)
    {
        for (const krBone& bone : bones)
        {
            if (bone.index == slot) return &bone;
            if (const krBone* found = FindSlot(bone.children, slot)) return found;
        }
        return nullptr;
    }

    MountedTestFolder folder;
    std::unique_ptr<krSkeleton> body;
};

TEST_F(krSkeletonPlayback, FadeInReachesFullWeightAndDropsTheLayersBelow)
{
    const auto base = Walk({1, 1, 1});
    const auto top = Walk({1, 1, 1});
    body->AddAnimation(base.get());
    body->AddAnimation(top.get());
    body->Play(base.get(), 0, -1, 0, 1);
    body->Play(top.get(), 0, -1, 0.25f, 1);
    // With a fade of 0.25 s, each 0.1 s update adds 0.4 to the top layer's weight: 0.4, 0.8, then
    // 1.2 held at 1.0, and at full weight the base layer is dropped.
    const float expected[] = {0.4f, 0.8f, 1.0f};
    const size_t layers[] = {2, 2, 1};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        body->Update(0.1f);
        ASSERT_EQ(body->GetInstances().size(), layers[i]);
        EXPECT_FLOAT_EQ(body->GetInstances().back()->effectiveWeight, expected[i]);
    }
    // The surviving layer is now first.
    EXPECT_EQ(body->GetInstances()[0]->animation, top.get());
}

TEST_F(krSkeletonPlayback, ASecondLayerWithoutFadeReplacesTheFirstAtOnce)
{
    const auto first = AnimationOf(TwoTracks({1, 1}, {{0, 0, 0, 0}, {0, 0, 0, 0}}, {0, 0}));
    const auto second = AnimationOf(TwoTracks({1, 1}, {{0, 0, 0, 0}, {0, 0, 0, 0}}, {1, 1}));
    body->SetRootMotionFlag(false);
    body->AddAnimation(first.get());
    body->AddAnimation(second.get());
    body->Play(first.get(), 0, -1, 0, 1);
    // Without a fade the second Play takes over in the first update, leaving one layer.
    body->Play(second.get(), 0, -1, 0, 1);
    body->Update(0.25f);
    ASSERT_EQ(body->GetInstances().size(), 1u);
    // Spine turned a quarter about z and lifted by 1: its box centre stays on z.
    ExpectVertexNear(BoxCentre(2), 0, 0, 2.5f);
    // The matrix carries the second animation's whole turn, not a blend of the two.
    EXPECT_NEAR(body->GetMatrices()[2].m[0][1], -1.0f, 1e-4f);
}

TEST_F(krSkeletonPlayback, AnAdoptedHalfWeightLayerBlendsHalfWay)
{
    const auto base = AnimationOf(TwoTracks({1, 1}, {{0, 0, 0, 0}, {0, 0, 0, 0}}, {0, 0}));
    const auto over = AnimationOf(TwoTracks({1, 1}, {{2, 0, 0, 0}, {2, 0, 0, 0}}, {2, 2}));
    body->SetRootMotionFlag(false);
    body->AddAnimation(base.get());
    body->AddAnimation(over.get());
    std::vector<krAnimationInstance> records(2);
    records[0].animation = base.get();
    records[1].animation = over.get();
    records[1].weight = 0.5f;
    // Adopted records become the layers, and Update fills each record's poses, which the test
    // reads back below.
    body->AdoptInstances(records);
    body->Update(0.0f);
    ASSERT_EQ(body->GetInstances().size(), 2u);
    // Slots 1 and 2, Root and Spine, must land midway between the two records' positions.
    for (int32_t slot = 1; slot < 3; ++slot)
    {
        SCOPED_TRACE(slot);
        const krVertex& a = records[0].poses[size_t(slot)].position;
        const krVertex& b = records[1].poses[size_t(slot)].position;
        ExpectVertexNear(BoxCentre(slot), (a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
    }
    // The spine's box turned half of the quarter turn: an eighth about z.
    krVertex p;
    krQuaternion r;
    krBoneBoxFrame::Of(*FindSlot(body->GetBones(), 2)).BoneToBox(body->GetMatrices()[2], p, r);
    krQuaternion expected;
    records[0].poses[2].rotation.Slerp(expected, records[1].poses[2].rotation, 0.5f);
    // q and -q are the same turn, so the dot product's absolute value is compared with 1.
    EXPECT_NEAR(std::abs(r.x * expected.x + r.y * expected.y + r.z * expected.z + r.w * expected.w), 1.0f,
                1e-4f);
    body->ClearInstances();
    EXPECT_TRUE(body->GetInstances().empty());
}

TEST_F(krSkeletonPlayback, ARemovedAnimationLeavesNoLayerAndCannotBePlayedAgain)
{
    const auto kept = Walk({1, 1, 1});
    auto removed = Walk({1, 1, 1});
    body->AddAnimation(kept.get());
    body->AddAnimation(removed.get());
    body->Play(kept.get(), 0, -1, 0.5f, 1);
    body->Play(removed.get(), 0, -1, 0.5f, 1);
    // Removing an animation also removes its layer.
    body->RemoveAnimation(removed.get());
    ASSERT_EQ(body->GetInstances().size(), 1u);
    EXPECT_EQ(body->GetInstances()[0]->animation, kept.get());
    removed.reset();
    // Update after the animation is freed must not reach it.
    body->Update(0.1f);
    // An animation made later at the same address is not taken for the old one.
    const auto later = Walk({1, 1, 1});
    body->Play(later.get(), 0, -1, 0, 1);
    // The new animation was never added, so Play ignores it and the count stays 1.
    EXPECT_EQ(body->GetInstances().size(), 1u);
}

TEST_F(krSkeletonPlayback, FramesWalkInPassesThatLeaveOutTheLastFrame)
{
    struct Case
    {
        int32_t loops;
        // After updates 4, 5 and 12 of 0.5 s.
        int32_t frames[3];
        float loopsDone[3];
        float elapsed[3];
    };
    // With frames of 1, 1 and 5 s a pass covers the first two, 2 s. Looping forever: at 2.0 s
    // frame 1 is still current, at 2.5 s the pass wraps to frame 0 with 0.5 s elapsed and one loop
    // done, and at 6.0 s two loops are done with 2.0 s elapsed. With loops 1 it goes on into frame
    // 2 and stays there, and its count falls to 0. With loops 0, frame 0 is held while the elapsed
    // time keeps growing.
    const Case cases[] = {
        {-1, {1, 0, 1}, {0, 1, 2}, {2.0f, 0.5f, 2.0f}},
        {1, {1, 2, 2}, {0, 0, 0}, {2.0f, 2.5f, 6.0f}},
        {0, {0, 0, 0}, {0, 0, 0}, {2.0f, 2.5f, 6.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.loops);
        const auto walk = Walk({1, 1, 5});
        body->ClearInstances();
        body->AddAnimation(walk.get());
        body->Play(walk.get(), 0, c.loops, 0, 1);
        const krAnimationInstance& layer = *body->GetInstances().front();
        int checked = 0;
        for (int update = 1; update <= 12; ++update)
        {
            body->Update(0.5f);
            if (update != 4 && update != 5 && update != 12) continue;
            EXPECT_EQ(layer.frame, c.frames[checked]) << update;
            EXPECT_EQ(layer.loopsDone, c.loopsDone[checked]) << update;
            EXPECT_FLOAT_EQ(layer.elapsed, c.elapsed[checked]) << update;
            ++checked;
        }
        if (c.loops == 1)
        {
            EXPECT_EQ(layer.loops, 0);
        }
    }
}

TEST_F(krSkeletonPlayback, LoopsZeroHoldsFrameZeroMovingTowardFrameOne)
{
    const auto walk = Walk({1, 1, 5});
    body->SetRootMotionFlag(false);
    body->AddAnimation(walk.get());
    body->Play(walk.get(), 0, 0, 0, 1);
    body->Update(0.5f);
    // Root's z translation, row 2 and column 3, halfway through a 1 s frame from z 0 to z 2: 1.
    EXPECT_NEAR(body->GetMatrices()[1].m[2][3], 1.0f, 1e-4f);
    for (int i = 0; i < 4; ++i)
        body->Update(0.5f);
    EXPECT_EQ(body->GetInstances().front()->frame, 0);
    // At 2.5 s the frame is still 0, and Root has reached frame 1's z of 2 and gone no further.
    EXPECT_NEAR(body->GetMatrices()[1].m[2][3], 2.0f, 1e-4f);
}

TEST_F(krSkeletonPlayback, RootMotionIsTakenOutOfThePoseWhenTheFlagIsSet)
{
    // The root travels (0, 0, 4) per pass of two seconds.
    const auto walk = Walk({1, 1, 1});
    body->AddAnimation(walk.get());
    body->Play(walk.get(), 0, -1, 0, 1);
    const krAnimationInstance& layer = *body->GetInstances().front();
    for (int update = 1; update <= 6; ++update)
    {
        body->Update(0.5f);
        // Root motion adds up across the wrap at 2 s, one unit per update, while Root's own pose
        // keeps no z translation.
        EXPECT_NEAR(body->GetRootMotion().z, float(update), 1e-5f) << update;
        EXPECT_EQ(layer.poses[1].matrix.m[2][3], 0.0f);
    }

    body->ClearInstances();
    body->SetRootMotionFlag(false);
    body->Play(walk.get(), 0, -1, 0, 1);
    body->Update(0.5f);
    // With the flag off, no motion is reported and the translation stays in Root's matrix.
    EXPECT_EQ(body->GetRootMotion().z, 0.0f);
    EXPECT_NEAR(body->GetMatrices()[1].m[2][3], 1.0f, 1e-4f);
}

TEST_F(krSkeletonPlayback, AnEmptyLayerListChangesNothing)
{
    body->Update(0.5f);
    for (const krMatrix34& m : body->GetMatrices())
        EXPECT_EQ(std::memcmp(&m, &krMatrix34::Identity, sizeof m), 0);
    EXPECT_EQ(body->GetRootMotion().z, 0.0f);
}

TEST_F(krSkeletonPlayback, AnimationsThatCannotPlayAreSkipped)
{
    ConsoleCapture console(3);
    const std::vector<uint8_t> nothing = {'K', 'R', '2', 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    krMemoryReadStream stream = StreamOf(nothing);
    // A file that loads as an animation with no frames.
    krAnimation empty(stream, krString(u"Empty.KRA"));
    ASSERT_EQ(empty.GetFrameCount(), 0);
    const auto unregistered = Walk({1, 1});
    body->AddAnimation(&empty);
    body->Play(&empty, 0, -1, 0, 1);
    body->Play(unregistered.get(), 0, -1, 0, 1);
    std::vector<krAnimationInstance> records(2);
    records[0].animation = &empty;
    records[1].animation = unregistered.get();
    body->AdoptInstances(records);
    // Neither an empty animation nor one never added gets a layer, whether through Play or through
    // AdoptInstances.
    EXPECT_TRUE(body->GetInstances().empty());
}

TEST_F(krSkeletonPlayback, DurationsWithoutLengthNeverHoldTheUpdate)
{
    const float nan = std::nanf("");
    // Zero, negative and NaN durations: updates must still return, with the frame in range and no
    // NaN in any matrix.
    for (const float duration : {0.0f, -1.0f, nan})
    {
        SCOPED_TRACE(duration);
        const auto walk = Walk({duration, duration, duration});
        body->ClearInstances();
        body->AddAnimation(walk.get());
        body->Play(walk.get(), 5.0f, -1, 0, 1);
        for (int i = 0; i < 3; ++i)
            body->Update(0.5f);
        const krAnimationInstance& layer = *body->GetInstances().front();
        EXPECT_GE(layer.frame, 0);
        EXPECT_LT(layer.frame, 3);
        for (const krMatrix34& m : body->GetMatrices())
            EXPECT_FALSE(std::isnan(m.m[0][0]));
    }
}

TEST(krBoneBoxFrame, ABoneWithoutLengthOrBoxLooksDownZFromItsHead)
{
    krBone bone;
    bone.head = bone.tail = {1, 2, 3, 0};
    const krBoneBoxFrame frame = krBoneBoxFrame::Of(bone);
    // With no length and no box, the basis maps z to -1 and the centre is the head.
    EXPECT_EQ(frame.basis.m[2][2], -1.0f);
    ExpectVertexNear(frame.centre, 1, 2, 3, 0.0f);
    // Box to bone undoes bone to box.
    krMatrix34 m = krMatrix34::FromRotation(krQuaternion{0, 0, kHalf, kHalf}.ToMatrix(), {4, 5, 6, 0});
    krVertex p;
    krQuaternion r;
    frame.BoneToBox(m, p, r);
    const krMatrix34 back = frame.BoxToBone(p, r);
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(back.m[row][c], m.m[row][c], 1e-4f);
}

} // namespace
