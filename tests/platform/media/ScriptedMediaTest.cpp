/*
 * Drives the scripted test backend through a player's start sequence and checks that a failure
 * scripted at any step stops the sequence right there, that sessions are released, and that waits
 * complete on the scripted clock. Start returns the number of the step that failed, or 0, and
 * these tests expect create to be step 1, open step 2, the facets 3 to 8, and run 9. The null
 * backend and the installation of the process-wide backend are checked too.
 */
#include "platform/media/NullMediaBackend.h"
#include "tests/support/doubles/ScriptedMediaBackend.h"

#include <gtest/gtest.h>

namespace
{

using media::MediaStep;

// The order a movie player starts in; the step that failed, or 0.
int32_t Start(media::MediaBackend& backend, std::unique_ptr<media::MediaSession>& session)
{
    std::string error;
    session = backend.CreateSession(error);
    // Each step runs only if all earlier ones succeeded, so the first failure is the step
    // returned.
    if (!session) return int32_t(MediaStep::CreateSession);
    if (!session->OpenFile("Movies/Intro.bik", {})) return int32_t(MediaStep::OpenFile);
    for (media::MediaFacet facet : media::kFacetOrder)
        if (!session->Acquire(facet)) return int32_t(media::StepOf(facet));
    if (!session->Run()) return int32_t(MediaStep::Run);
    return 0;
}

struct FrameCounter : media::VideoSink
{
    void ShowFrame(const media::VideoFrame& frame) override
    {
        ++frames;
        // The first pixel is packed with its first byte lowest, and each frame overwrites what the
        // one before it left.
        first = frame.bytes[0] | frame.bytes[1] << 8 | frame.bytes[2] << 16 | uint32_t(frame.bytes[3]) << 24;
        width = frame.width;
    }
    int frames = 0;
    uint32_t first = 0, width = 0;
};

TEST(ScriptedMediaTest, EachStepFailsWhereItIsScripted)
{
    // Step 0 scripts no failure; 1 to 9 make that one step fail.
    for (int32_t step = 0; step <= 9; ++step)
    {
        media::ManualMediaClock clock;
        media::ScriptedMediaBackend backend(clock);
        backend.SetFailingStep(step);
        std::unique_ptr<media::MediaSession> session;
        EXPECT_EQ(Start(backend, session), step);
        EXPECT_EQ(session == nullptr, step == 1);
        const std::vector<std::string>& calls = backend.GetCalls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front(), "create");
        // Nothing is asked after the failing step.
        const size_t expected = step == 0 ? 9 : size_t(step);
        // A failure at step k leaves k calls, the failing one included; with no failure there are
        // 9: create, open, six acquires and run.
        EXPECT_EQ(calls.size(), expected) << step;
        if (step >= 3 && step <= 8)
        {
            EXPECT_EQ(calls.back(), "acquire " + std::to_string(step));
        }
        session.reset();
        // Destroying the session releases it in the backend, whichever step failed.
        EXPECT_EQ(backend.GetLiveSessions(), 0);
    }
}

TEST(ScriptedMediaTest, CompletesAfterTheScriptedWaitsOnItsClock)
{
    media::ManualMediaClock clock;
    media::ScriptedMediaBackend backend(clock);
    backend.SetWaitsToComplete(3);
    // A 4 by 2 frame, checked below through its first pixel and its width.
    backend.SetFrame(4, 2, 0xFF336699);
    std::unique_ptr<media::MediaSession> session;
    ASSERT_EQ(Start(backend, session), 0);
    FrameCounter sink;
    session->SetVideoSink(&sink);
    EXPECT_EQ(session->WaitForCompletion(100), media::MediaEvent::Timeout);
    EXPECT_EQ(session->WaitForCompletion(100), media::MediaEvent::Timeout);
    EXPECT_EQ(session->WaitForCompletion(100), media::MediaEvent::Complete);
    session->Stop();
    // Each of the three waits moved the clock on by 100 ms and showed one frame.
    EXPECT_EQ(clock.NowMicroseconds(), 300000);
    EXPECT_EQ(sink.frames, 3);
    EXPECT_EQ(sink.first, 0xFF336699u);
    EXPECT_EQ(sink.width, 4u);
    EXPECT_EQ(backend.GetCalls().back(), "stop");

    // With zero waits to complete, the session never completes; assigning the new session in Start
    // destroys the old one.
    backend.SetWaitsToComplete(0);
    ASSERT_EQ(Start(backend, session), 0);
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(session->WaitForCompletion(100), media::MediaEvent::Timeout);
}

TEST(NullMediaTest, FailsToOpenAnyFile)
{
    media::NullMediaBackend backend;
    std::unique_ptr<media::MediaSession> session;
    // The null backend creates a session but refuses every file at OpenFile.
    EXPECT_EQ(Start(backend, session), int32_t(MediaStep::OpenFile));
}

TEST(MediaBackendTest, InstalledBackendIsTheProcessBackend)
{
    media::NullMediaBackend null;
    // SetMediaBackend returns the backend it replaces, so the test can put it back before null
    // goes out of scope.
    media::MediaBackend* before = media::SetMediaBackend(&null);
    EXPECT_EQ(&media::GetMediaBackend(), &null);
    EXPECT_EQ(media::SetMediaBackend(before), &null);
    EXPECT_NE(&media::GetMediaBackend(), &null);
}

} // namespace
