/*
 * Checks what happens to device objects when the renderer is created again and the device is
 * reset, and when the video object is destroyed. Default-pool buffers and depth surfaces are made
 * anew with their offsets cleared. Managed ones keep their device buffer and offsets, stream and
 * index bindings are dropped, and occlusion queries are rebuilt before the other objects. Device
 * identities, not addresses, tell a new object from an old one.
 */
#include "engine/video/d3d9/D3D9DepthStencilSurface.h"
#include "engine/video/d3d9/D3D9IndexBuffer.h"
#include "engine/video/d3d9/D3D9VertexBuffer.h"
#include "engine/video/krOcclusionQuery.h"
#include "tests/engine/video/d3d9/D3D9TestObjects.h"
#include "tests/support/krConsoleTestSink.h"

#include <memory>
#include <vector>

namespace
{

using gfx::Call;

class ResetObjectsTest : public DeviceTest
{
};

TEST_F(ResetObjectsTest, DefaultPoolObjectsAreMadeAgainWithTheirOffsetsBackAtZero)
{
    ConsoleCapture console(1);
    std::vector<std::unique_ptr<krVertexBuffer>> vertices;
    std::vector<std::unique_ptr<krIndexBuffer>> indices;
    // Four combinations in the order (dynamic, hardware) = (false, false), (false, true), (true,
    // false), (true, true); each adds one vertex buffer and two index buffers, one with more than
    // 65535 indices.
    for (bool dynamic : {false, true})
        for (bool hardware : {false, true})
        {
            vertices.emplace_back(video.CreateVertexBuffer(16, 8, dynamic, hardware));
            indices.emplace_back(video.CreateIndexBuffer(6, 8, dynamic, hardware));
            indices.emplace_back(video.CreateIndexBuffer(6, 70000, dynamic, hardware));
        }
    // Non-zero offsets let the checks below tell which buffers were made again, since those go
    // back to 0.
    for (auto& buffer : vertices)
        buffer->SetFirstVertex(3);
    for (auto& buffer : indices)
        buffer->SetIndexOffset(5);
    // vertices[3] is the dynamic hardware buffer; both this binding and the index binding must be
    // gone after the reset.
    video.SetInstanceStreams(0, vertices[3].get());
    video.SetIndexBuffer(indices[0].get());
    const int32_t size[2] = {320, 200};
    // Asks for 320 x 200 with two samples; after the reset the surface keeps its size and sample
    // count but carries D24S8.
    std::unique_ptr<krTexture> depth(video.CreateDepthStencil(size, 11, true, nullptr, 2, 0));
    auto& surface = static_cast<D3D9DepthStencilSurface&>(*depth);
    // Identities the device gives: a new object may take a freed one's address.
    const uint64_t oldSurface = surface.Surface->Id();
    // vertices[1], not dynamic with hardware set, is not in the default pool, so its device buffer
    // should survive with the same identity.
    const uint64_t managed = static_cast<D3D9VertexBuffer&>(*vertices[1]).GetDeviceBuffer()->Id();

    // The graphics layer refuses a reset while a default-pool object lives.
    CreateTestRenderer(video, window, 800, 600);
    // Exactly one Reset is recorded, it succeeds, and no failure is logged.
    const std::vector<gfx::CallRecord> resets = RecordedCalls(video, {Call::Reset});
    ASSERT_EQ(resets.size(), 1u);
    EXPECT_EQ(resets[0].result, gfx::Result::Ok);
    EXPECT_EQ(console.Count(u"Reset failed"), 0);

    for (auto& buffer : vertices)
    {
        auto& made = static_cast<D3D9VertexBuffer&>(*buffer);
        // Only default-pool buffers were made again, so only they lose the offset of 3.
        const bool defaultPool = made.Store.Pool == gfx::Pool::Default;
        EXPECT_NE(made.GetDeviceBuffer(), nullptr);
        EXPECT_EQ(made.FirstVertex, defaultPool ? 0 : 3);
        EXPECT_EQ(made.BoundStream, -1) << "the reset unbinds";
    }
    EXPECT_EQ(static_cast<D3D9VertexBuffer&>(*vertices[1]).GetDeviceBuffer()->Id(), managed)
        << "managed ones stay";
    for (auto& buffer : indices)
    {
        auto& made = static_cast<D3D9IndexBuffer&>(*buffer);
        EXPECT_NE(made.GetDeviceBuffer(), nullptr);
        EXPECT_EQ(made.IndexOffset, made.Store.Pool == gfx::Pool::Default ? 0 : 5);
    }
    ASSERT_NE(surface.Surface, nullptr);
    EXPECT_NE(surface.Surface->Id(), oldSurface);
    EXPECT_EQ(surface.Width, 320);
    EXPECT_EQ(surface.Height, 200);
    EXPECT_EQ(surface.Format, gfx::Format::D24S8) << "D32 falls back where the device lacks it";
    EXPECT_TRUE(surface.Discard);
    EXPECT_EQ(surface.MultisampleType, gfx::Samples(2));
    EXPECT_EQ(surface.Surface->Multisample(), gfx::Samples(2));
    EXPECT_TRUE(video.Streams.empty());
    EXPECT_EQ(video.BoundIndexBuffer, nullptr);
}

TEST_F(ResetObjectsTest, OcclusionQueriesComeBackBeforeTheOtherDeviceObjects)
{
    krOcclusionQuery query;
    video.CreateQuery(&query);
    std::unique_ptr<krVertexBuffer> vertices(video.CreateVertexBuffer(16, 8, true, true));
    const int32_t size[2] = {32, 32};
    std::unique_ptr<krTexture> depth(video.CreateDepthStencil(size, 11, true, nullptr, 0, 0));
    const std::initializer_list<Call> kinds = {Call::Reset, Call::CreateQuery, Call::CreateVertexBuffer,
                                               Call::CreateDepthStencilSurface};
    // Counts the matching calls already made by the creations above, so only the calls from the
    // reset are checked.
    const size_t before = RecordedCalls(video, kinds).size();

    CreateTestRenderer(video, window, 800, 600);
    const std::vector<gfx::CallRecord> calls = RecordedCalls(video, kinds);
    // The reset makes one call of each kind, with the query first.
    ASSERT_EQ(calls.size(), before + 4);
    EXPECT_EQ(calls[before].call, Call::Reset);
    EXPECT_EQ(calls[before + 1].call, Call::CreateQuery);
    EXPECT_EQ(calls[before + 2].call, Call::CreateVertexBuffer);
    EXPECT_EQ(calls[before + 3].call, Call::CreateDepthStencilSurface);
    EXPECT_NE(query.DeviceQuery, nullptr);
    video.ReleaseQuery(&query);
}

TEST_F(ResetObjectsTest, TheDeviceDeletesWhatIsStillListedWhenItGoes)
{
    // The returned objects are not kept; only the video's own lists hold them until the device
    // goes.
    video.CreateVertexBuffer(16, 8, true, true);
    video.CreateIndexBuffer(6, 8, true, true);
    const int32_t size[2] = {32, 32};
    video.CreateDepthStencil(size, 12, false, nullptr, 0, 0);
    std::unique_ptr<krVertexFormat> held(video.CreateVertexFormat({{0, 0, 2, 0, 0, 0}}));
    owned.reset();
    // The format outlives the device and goes without calling back (the sanitizers watch).
    held.reset();
}

} // namespace
