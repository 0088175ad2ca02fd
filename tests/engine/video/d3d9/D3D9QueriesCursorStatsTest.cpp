/*
 * Exercises the occlusion-query, cursor and resource-statistics paths of the Direct3D 9 video
 * object against a recording test device. RecordingQuery logs each callback as text, so tests
 * compare whole call sequences. QueriesTest queues a device result before each Begin/End pair and
 * reads console output back line by line from the end. Queries move between the video's registered
 * list and a spare pool on create and release, and re-creating the renderer rebuilds them.
 */
#include "engine/video/krOcclusionQuery.h"
#include "engine/video/krTexture.h"
#include "tests/engine/video/d3d9/D3D9TestObjects.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krTestFileSystem.h"

#include <functional>
#include <string>

namespace
{

// Notes every callback it receives, in order, and runs an action from the
// first one.
class RecordingQuery : public krOcclusionQuery
{
public:
    void OnOcclusion(bool nothingVisible, int32_t unused) override
    {
        // std::to_string on a bool gives "1" or "0", so a result with nothing visible logs as
        // "occlusion 1 0".
        calls.push_back("occlusion " + std::to_string(nothingVisible) + " " + std::to_string(unused));
        // std::exchange clears onResult before the call, so the action runs once even if it issues
        // another query, and it may set a new action for the next result.
        if (onResult) std::exchange(onResult, nullptr)();
    }
    void OnPixelCount(int32_t pixels) override { calls.push_back("pixels " + std::to_string(pixels)); }

    std::vector<std::string> calls;
    std::function<void()> onResult;
};

// A texture object with no device texture behind it.
class BareTexture : public krTexture
{
public:
    int32_t GetType() const override { return kTexture2DKind; }
    int32_t GetFormat() const override { return 0; }
};

class QueriesTest : public DeviceTest
{
protected:
    void Issue(krOcclusionQuery& query, gfx::OcclusionResult result)
    {
        // The queued result is what the device reports for the next query issued, so it must be
        // queued before Begin and End.
        device().Failures().QueueOcclusion(result);
        query.Begin(0);
        query.End(0);
    }
    std::unique_ptr<krTexture> MakeTexture(int32_t size, const char16_t* name = nullptr, int32_t format = 0)
    {
        krTextureDesc desc;
        desc.Format = format;
        // Square: width, height and both allocated sizes all take size, with one mip level.
        desc.Width = desc.AllocWidth = desc.Height = desc.AllocHeight = size;
        desc.Levels = 1;
        std::unique_ptr<krTexture> texture(video.CreateTexture(&desc, 0));
        // The name is set only when the device made the texture; a failed creation returns null,
        // which callers check.
        if (texture && name) texture->SetName(krString(name));
        return texture;
    }
    std::u16string Line(size_t fromEnd) const
    {
        const auto& lines = console.Lines();
        // fromEnd 0 is the last line; an index past the start gives an empty string, so a check
        // fails instead of reading out of range.
        return fromEnd < lines.size() ? lines[lines.size() - 1 - fromEnd] : std::u16string();
    }

    ConsoleCapture console;
    MemoryFileSystem files;
};

TEST_F(QueriesTest, ReleasedQueriesGoToTheSparePoolAndAreReused)
{
    RecordingQuery a, b;
    video.CreateQuery(&a);
    EXPECT_EQ(a.Video, &video);
    ASSERT_NE(a.DeviceQuery, nullptr);
    video.ReleaseQuery(&a);
    EXPECT_EQ(a.Video, nullptr);
    EXPECT_EQ(a.DeviceQuery, nullptr);
    // The second-last printed line is the spare-pool size, which is one after a single release.
    video.PrintResourceStats(0);
    EXPECT_EQ(Line(1), u"OccluderBuffer = 1");
    video.CreateQuery(&b);
    video.PrintResourceStats(0);
    EXPECT_EQ(Line(1), u"OccluderBuffer = 0");
    EXPECT_EQ(Line(2), u"OcclusionTests = 1");
    // Creating b took the spare, so the device saw a single CreateQuery across both creations.
    EXPECT_EQ(Count(gfx::Call::CreateQuery), 1u) << "the released query was reused";
    video.ReleaseQuery(&b);

    // The next two device query creations fail with out-of-video-memory; c needs none because it
    // takes b's spare.
    device().Failures().FailCreate(gfx::CreateKind::Query, gfx::Result::OutOfVideoMemory, 2);
    RecordingQuery c;
    video.CreateQuery(&c); // takes the spare
    RecordingQuery d;
    video.CreateQuery(&d);
    EXPECT_EQ(d.DeviceQuery, nullptr);
    EXPECT_EQ(video.Queries.size(), 1u) << "a query the device could not make stays unregistered";
    // Without a device query, Begin and End leave d not pending.
    d.Begin(0);
    d.End(0);
    EXPECT_FALSE(d.Pending);
    video.ReleaseQuery(&c);
}

TEST_F(QueriesTest, ResultsArriveWhenReadyAndCountdownsStopAtZero)
{
    RecordingQuery query;
    video.CreateQuery(&query);
    // The countdown drops once per Present and must clamp: 2 after three Presents is 0, not -1.
    query.FrameCountdown = 2;
    // The first value makes the device answer not ready for three polls and the second is the
    // pixel count; zero pixels later reports nothing visible.
    Issue(query, {3, 0});
    EXPECT_TRUE(query.Pending);
    for (int i = 0; i < 3; ++i)
        video.Present();
    EXPECT_TRUE(query.Pending) << "not ready for three polls";
    EXPECT_EQ(query.FrameCountdown, 0);
    EXPECT_TRUE(query.calls.empty());
    // On the fourth poll the result arrives as the occlusion callback followed by the pixel count.
    video.Present();
    EXPECT_FALSE(query.Pending);
    EXPECT_EQ(query.calls, (std::vector<std::string>{"occlusion 1 0", "pixels 0"}));

    Issue(query, {0, 250});
    // PollQueries(true) picks up the ready result without a Present; 250 pixels logs as visible.
    video.PollQueries(true);
    EXPECT_EQ(query.calls.back(), "pixels 250");
    EXPECT_EQ(query.calls[2], "occlusion 0 0");
    video.ReleaseQuery(&query);
}

TEST_F(QueriesTest, AResetGivesEveryQueryANewDeviceQueryAndEmptiesThePool)
{
    RecordingQuery held, spare;
    video.CreateQuery(&held);
    video.CreateQuery(&spare);
    video.ReleaseQuery(&spare);
    Issue(held, {0, 5});
    // Re-creating the renderer resets the device, so held gets a new device query and the spare
    // pool is emptied.
    CreateTestRenderer(video, window, 800, 600);
    ASSERT_NE(held.DeviceQuery, nullptr);
    EXPECT_TRUE(video.SpareQueries.empty());
    EXPECT_FALSE(held.Pending) << "the result went with the old query";
    Issue(held, {0, 5});
    video.PollQueries(false);
    EXPECT_EQ(held.calls.back(), "pixels 5");

    // A query still registered when the device goes keeps no device of its own.
    owned.reset();
    EXPECT_EQ(held.Video, nullptr);
    EXPECT_EQ(held.DeviceQuery, nullptr);
}

TEST_F(QueriesTest, TheCursorMovesInClientCoordinatesAndTakesATexturesTopLevel)
{
    const int32_t point[2] = {10, 20};
    video.SetCursorPosition(point);
    // Windowed, the client-relative point 10, 20 lands at 110, 70 on the device cursor, so the
    // test window's client area starts at 100, 50; in fullscreen the point passes through
    // unchanged.
    EXPECT_EQ(device().Cursor().x, 110);
    EXPECT_EQ(device().Cursor().y, 70);
    window.fullscreen = true;
    video.SetCursorPosition(point);
    EXPECT_EQ(device().Cursor().x, 10);
    EXPECT_EQ(device().Cursor().y, 20);
    EXPECT_EQ(device().Cursor().moveFlags, 1u);

    video.ShowCursor(true);
    EXPECT_TRUE(device().Cursor().visible);
    std::unique_ptr<krTexture> arrow = MakeTexture(32);
    ASSERT_TRUE(arrow);
    video.SetCursorImage(arrow.get());
    // SetCursorImage reports its outcome as the last console line.
    EXPECT_EQ(Line(0), u"Success");
    EXPECT_EQ(device().Cursor().width, 32u);
    std::unique_ptr<krTexture> compressed = MakeTexture(32, nullptr, 4);
    ASSERT_TRUE(compressed);
    video.SetCursorImage(compressed.get());
    EXPECT_EQ(Line(0), u"Failed") << "a format the cursor does not take";
    BareTexture noTexture;
    video.SetCursorImage(&noTexture);
    EXPECT_EQ(Line(0), u"Failed") << "a texture without a device texture";
    video.SetCursorImage(nullptr);
    EXPECT_EQ(Line(0), u"Failed");
}

TEST_F(QueriesTest, ResourceStatsCountAndDumpTextures)
{
    // Five textures in all: three named Plain, one with a path name, and one created below with id
    // 99.
    std::vector<std::unique_ptr<krTexture>> textures;
    for (int i = 0; i < 3; ++i)
        textures.push_back(MakeTexture(8, u"Plain"));
    textures.push_back(MakeTexture(8, u"Textures\\Cars\\Body.KRT"));
    krTextureDesc desc;
    desc.Width = desc.AllocWidth = desc.Height = desc.AllocHeight = 4;
    desc.Levels = 1;
    std::unique_ptr<krTexture> byId(video.CreateTexture(&desc, 99));
    byId->SetName(krString(u"Menu\\Logo.KRT"));
    std::unique_ptr<krVertexBuffer> vertices(video.CreateVertexBuffer(12, 30, true, true));
    vertices->Name = krString(u"Wheels");

    // Level 0 prints counts only and writes no dump files.
    video.PrintResourceStats(0);
    EXPECT_FALSE(files.Has(u"TexDump\\GEN3_Body.KRT.png"));
    const auto& lines = console.Lines();
    const auto start = std::find(lines.begin(), lines.end(), u"Resource stats:");
    ASSERT_NE(start, lines.end());
    // The five lines after the header are the texture count, the vertex-buffer count, that
    // buffer's name, its vertex size and count, and the index-buffer count.
    EXPECT_EQ(std::vector<std::u16string>(start + 1, start + 6),
              (std::vector<std::u16string>{u"LoadedTextures = 1", u"LoadedVBs = 1", u"Wheels",
                                           u"VertexSize = 12, VertexCount = 30", u"LoadedIBs = 0"}));
    EXPECT_EQ(Line(9), u"LoadedTextures = 0") << "nothing written";
    EXPECT_EQ(Line(8), u"LoadedVBs = 1");
    EXPECT_EQ(Line(0), u"Listeners = 0");

    // Level 3 writes textures as PNG files under TexDump, named from the last part of each texture
    // name, such as Body.KRT from Textures\Cars\Body.KRT.
    video.PrintResourceStats(3);
    ASSERT_TRUE(files.Has(u"TexDump\\GEN3_Body.KRT.png"));
    // Bytes 1 to 3 of a PNG file are the ASCII letters PNG of its signature.
    EXPECT_EQ(files.Get(u"TexDump\\GEN3_Body.KRT.png").substr(1, 3), "PNG");
    EXPECT_TRUE(files.Has(u"TexDump\\GEN0_Plain.png"));
    EXPECT_TRUE(files.Has(u"TexDump\\Logo.KRT_____0.png"));
    // The count printed near the end is now 5, one per texture created here.
    EXPECT_EQ(Line(9), u"LoadedTextures = 5");
}

} // namespace
