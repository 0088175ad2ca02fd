/*
 * Checks the frame walk of krAnimatedTextureInstance with no device. Animation builds a
 * krAnimatedTexture whose entries hold only durations and a loop start, and returns a new instance
 * of it. Advance adds time, leaves each entry whose duration the time exceeds, wraps from the last
 * entry back to LoopStart, and counts down any loops set by SetLoopCount. AdvanceAnimatedTextures
 * moves the live instances together and skips paused ones, and each animation counts its
 * instances.
 */
#include "engine/video/krAnimatedTexture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

// An animation without a device: entries name no frame, only durations.
std::unique_ptr<krAnimatedTextureInstance> Animation(std::vector<float> durations, int32_t loopStart)
{
    // Only the instance is returned; tests reach the animation through its Animation field.
    auto* animation = new krAnimatedTexture(krString(u"Test.KRT"), nullptr, 0);
    for (float duration : durations)
        animation->Sequence.push_back({nullptr, duration});
    animation->LoopStart = loopStart;
    return std::unique_ptr<krAnimatedTextureInstance>(animation->NewInstance());
}

std::vector<int32_t> Indices(krAnimatedTextureInstance& instance, float dt, int steps)
{
    std::vector<int32_t> indices;
    for (int i = 0; i < steps; ++i)
    {
        instance.Advance(dt);
        indices.push_back(instance.Index);
    }
    return indices;
}

TEST(AnimatedTexture, AdvanceLoopsTheTailAndComparesStrictly)
{
    auto three = Animation({0.1f, 0.1f, 0.1f}, 0);
    // 0.25 passes entries 0 and 1 at 0.1 each and leaves 0.05 in entry 2.
    three->Advance(0.25f);
    EXPECT_EQ(three->Index, 2);
    EXPECT_NEAR(three->Time, 0.05f, 1e-6f);
    // 0.15 exceeds 0.1, so the walk wraps from the last entry to LoopStart 0.
    three->Advance(0.1f);
    EXPECT_EQ(three->Index, 0);

    auto four = Animation({1.0f, 1.0f, 1.0f, 1.0f}, 2);
    // With LoopStart 2, steps of 1.001 play entries 1 to 3 once and then alternate between 2 and
    // 3. The extra 0.001 makes each step leave its entry.
    EXPECT_EQ(Indices(*four, 1.001f, 6), (std::vector<int32_t>{1, 2, 3, 2, 3, 2}));

    auto exact = Animation({0.5f, 0.5f}, 0);
    // The time reaches 0.5 exactly, which does not exceed entry 0's 0.5.
    exact->Advance(0.5f);
    EXPECT_EQ(exact->Index, 0) << "a time equal to the duration stays";
    // 0.5 already held plus 1000.75 is 1001.25 over a 1.0 cycle, which leaves 0.25 in entry 0.
    exact->Advance(1000.75f);
    EXPECT_EQ(exact->Index, 0) << "many repeats in one step";
    EXPECT_NEAR(exact->Time, 0.25f, 1e-3f);
}

TEST(AnimatedTexture, AnEntryAwayFromTheLoopStartIsLeftOnlyPastItsDuration)
{
    // SetFrame(1) followed by 0.5 brings the time level with entry 1's duration, which does not
    // exceed it, so there is no wrap.
    auto two = Animation({0.5f, 0.5f}, 0);
    two->SetFrame(1);
    two->Advance(0.5f);
    EXPECT_EQ(two->Index, 1);
    EXPECT_EQ(two->Time, 0.5f);
    // Entry 0 lies before LoopStart 2; reaching exactly its 0.5 still keeps it.
    auto lead = Animation({0.5f, 0.5f, 0.5f}, 2);
    lead->Advance(0.5f);
    EXPECT_EQ(lead->Index, 0) << "an entry before the loop";
}

TEST(AnimatedTexture, LoopCountsEndOnTheLastEntryStillPlaying)
{
    // One loop allows one wrap, giving 0, 1, 2 and back to 0. At the end of the second pass the
    // walk holds entry 2 with its time capped at the duration.
    auto once = Animation({1.0f, 1.0f, 1.0f}, 0);
    once->SetLoopCount(1);
    EXPECT_EQ(Indices(*once, 1.0f + 1e-3f, 8), (std::vector<int32_t>{1, 2, 0, 1, 2, 2, 2, 2}));
    EXPECT_EQ(once->RemainingLoops, 0);
    EXPECT_TRUE(once->Playing);
    EXPECT_LE(once->Time, 1.0f);

    // The huge step uses up all five loops of the tail made of entry 1 alone and stops in that
    // entry with time in (0, 0.25].
    auto many = Animation({0.25f, 0.25f}, 1);
    many->SetLoopCount(5);
    many->Advance(1e6f);
    EXPECT_EQ(many->Index, 1);
    EXPECT_EQ(many->RemainingLoops, 0);
    EXPECT_GT(many->Time, 0.0f);
    EXPECT_LE(many->Time, 0.25f);

    // Restart returns to entry 0 at zero time and sets RemainingLoops to -1, not back to the 5
    // given before.
    many->Restart();
    EXPECT_EQ(many->Index, 0);
    EXPECT_EQ(many->RemainingLoops, -1);
    EXPECT_EQ(many->Time, 0.0f);
}

TEST(AnimatedTexture, PausedInstancesStandWhileOthersOfTheAnimationMove)
{
    auto first = Animation({0.1f, 0.1f, 0.1f}, 0);
    // A second instance of the same animation; InstanceCount counts both.
    std::unique_ptr<krAnimatedTextureInstance> second(first->Animation->NewInstance());
    EXPECT_EQ(first->Animation->InstanceCount, 2);
    // A paused instance keeps its index and time through AdvanceAnimatedTextures.
    second->Pause();
    AdvanceAnimatedTextures(0.15f);
    EXPECT_EQ(first->Index, 1);
    EXPECT_EQ(second->Index, 0);
    EXPECT_EQ(second->Time, 0.0f);
    second->Play();
    second->SetFrame(2);
    AdvanceAnimatedTextures(0.05f);
    EXPECT_EQ(second->Index, 2);
    EXPECT_NEAR(second->Time, 0.05f, 1e-6f);
    // Destroying an instance lowers the animation's count.
    second.reset();
    EXPECT_EQ(first->Animation->InstanceCount, 1);
}

// Durations that would walk for ever (all-zero ones and SetFrame outside the
// sequence are in the image writer's table of hostile cases).
TEST(AnimatedTexture, HostileSequencesEndTheWalk)
{
    const struct
    {
        const char* what;
        std::vector<float> durations;
        int32_t loopStart;
        int32_t loops;
        float dt;
        int32_t index; // -1: anywhere in the sequence
        float time;    // -1: anything in the entry
    } cases[] = {
        {"a tail of 0 after a played entry", {0.2f, 0.0f, 0.0f}, 1, -1, 0.5f, 1, 0.0f},
        {"loops left on a tail of 0", {0.0f, 0.0f}, 0, 3, 0.5f, 1, 0.0f},
        {"a last entry of 0 with no loops left", {0.1f, 0.0f}, 0, 0, 0.5f, 1, 0.0f},
        {"durations far below the time", {1e-9f, 1e-9f}, 0, -1, 1e6f, -1, -1.0f},
        {"a negative duration counts as none", {-1.0f, 0.1f}, 0, -1, 0.05f, 1, 0.05f},
    };
    // In the first case 0.2 is passed and the rest is dropped, because the tail from LoopStart 1
    // lasts 0. In the last case -1 counts as 0, so 0.05 goes into entry 1.
    for (const auto& c : cases)
    {
        auto instance = Animation(c.durations, c.loopStart);
        instance->SetLoopCount(c.loops);
        instance->Advance(c.dt);
        if (c.index >= 0)
            EXPECT_EQ(instance->Index, c.index) << c.what;
        else
            EXPECT_TRUE(instance->Index >= 0 && instance->Index < int32_t(c.durations.size())) << c.what;
        if (c.time >= 0.0f)
            EXPECT_NEAR(instance->Time, c.time, 1e-6f) << c.what;
        else
            EXPECT_LE(instance->Time, 2e-9f) << c.what;
    }
}

} // namespace
