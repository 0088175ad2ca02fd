/*
 * Tests of the start-up video device. A device double whose buffers keep their creation arguments
 * checks the buffer handles, and a bare occlusion query is checked to stay inert. krVideo::Create
 * runs under a scripted window system to check the desktop size it reads and that it keeps no
 * per-call log. The last test checks that the GraphicsBackend variable picks what draws the
 * device.
 */
#include "engine/core/config/krVariables.h"
#include "engine/video/krOcclusionQuery.h"
#include "platform/gfxcpu/CpuFactory.h"
#include "tests/support/doubles/ScriptedWindowSystem.h"
#include "tests/support/krVideoTestRig.h"

#include <gtest/gtest.h>

namespace
{

// A device whose buffers say what they were made with.
class BufferDevice : public D3D9Video
{
public:
    // Vertex buffer that keeps the dynamic and hardware flags passed to CreateVertexBuffer, so the
    // test can read them back after a static_cast.
    struct MadeBuffer : krVertexBuffer
    {
        bool dynamic = false;
        bool hardware = false;
    };
    struct MadeIndices : krIndexBuffer
    {
        int32_t vertexCount = 0;
        bool dynamic = false;
    };

    BufferDevice() : D3D9Video(gfx::raster::CreateFactory()) {}
    krVertexBuffer* CreateVertexBuffer(int32_t stride, int32_t count, bool dynamic, bool hardware) override
    {
        auto* buffer = new MadeBuffer;
        buffer->Stride = stride;
        buffer->VertexCount = count;
        buffer->dynamic = dynamic;
        buffer->hardware = hardware;
        return buffer;
    }
    krIndexBuffer* CreateIndexBuffer(int32_t indexCount, int32_t vertexCount, bool dynamic, bool) override
    {
        auto* buffer = new MadeIndices;
        buffer->IndexCount = indexCount;
        buffer->vertexCount = vertexCount;
        buffer->dynamic = dynamic;
        return buffer;
    }
};

TEST(krVideo, BufferHandlesHoldANewDynamicBufferAtPositionZero)
{
    BufferDevice video;
    // Asks for 16384 vertices of 32 bytes; the handle makes them dynamic and hardware and starts
    // at position and batch start 0.
    std::unique_ptr<krBufferHandle> vertices = video.CreateVertexBufferHandle(32, 16384, true);
    const auto* buffer = static_cast<const BufferDevice::MadeBuffer*>(vertices->VertexBuffer.get());
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->Stride, 32);
    EXPECT_EQ(buffer->VertexCount, 16384);
    EXPECT_TRUE(buffer->dynamic);
    EXPECT_TRUE(buffer->hardware);
    EXPECT_EQ(vertices->Position, 0);
    EXPECT_EQ(vertices->BatchStart, 0);
    EXPECT_EQ(vertices->IndexBuffer, nullptr);

    std::unique_ptr<krBufferHandle> indices = video.CreateIndexBufferHandle(6000, 70000, false);
    const auto* made = static_cast<const BufferDevice::MadeIndices*>(indices->IndexBuffer.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->IndexCount, 6000);
    EXPECT_EQ(made->vertexCount, 70000);
    // Though false was passed, the index buffer comes out dynamic.
    EXPECT_TRUE(made->dynamic);
}

TEST(krVideo, AQueryThatIsNotOverriddenIgnoresItsResult)
{
    krOcclusionQuery query;
    // The base query's callbacks take results and change none of the fields checked below.
    query.OnPixelCount(12);
    query.OnOcclusion(true, 0);
    // Not registered: Begin and End reach no device.
    query.Begin(0);
    query.End(0);
    EXPECT_EQ(query.Video, nullptr);
    EXPECT_EQ(query.DeviceQuery, nullptr);
    EXPECT_FALSE(query.Pending);
    EXPECT_EQ(query.FrameCountdown, 0);
}

TEST(krVideo, TheStartUpDeviceSeesTheWindowLayersDesktop)
{
    os::ScriptedWindowSystem windows;
    windows.SetDesktopRect({0, 0, 1600, 900});
    os::WindowSystem* before = os::SetWindowSystem(&windows);
    // The scripted system is installed only around Create and restored before any assertion can
    // end the test early.
    std::unique_ptr<krVideo> video = krVideo::Create();
    os::SetWindowSystem(before);
    auto* device = dynamic_cast<D3D9Video*>(video.get());
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->DesktopWidth, 1600);
    EXPECT_EQ(device->DesktopHeight, 900);

    // The desktop is among the full-screen modes.
    TestVideoWindow window;
    window.fullscreen = true;
    // Full screen at the desktop's 1600 by 900 is accepted unchanged, so the device's size matches
    // it.
    CreateTestRenderer(*device, window, 1600, 900);
    EXPECT_EQ(device->Width, 1600);
    EXPECT_EQ(device->Height, 900);
}

TEST(krVideo, TheStartUpDeviceKeepsNoLogOfItsFrames)
{
    // The log holds a state snapshot for every draw; over a long run it would
    // hold them all.
    os::ScriptedWindowSystem windows;
    os::WindowSystem* before = os::SetWindowSystem(&windows);
    std::unique_ptr<krVideo> video = krVideo::Create();
    os::SetWindowSystem(before);
    auto& device = static_cast<D3D9Video&>(*video);
    TestVideoWindow window;
    CreateTestRenderer(device, window, 64, 32);
    const krColor grey{0.5f, 0.5f, 0.5f, 1.0f};
    for (int frame = 0; frame < 3; ++frame)
    {
        device.BeginScene();
        device.Clear(1, &grey, 1.0f, 0);
        device.EndScene();
        device.Present();
    }
    const gfx::Recorder& recorder = device.GetDevice()->GetRecorder();
    // Totals still count every Present while the per-call and per-draw lists stay empty.
    EXPECT_EQ(recorder.Total(gfx::Call::Present), 3u);
    EXPECT_TRUE(recorder.Calls().empty());
    EXPECT_TRUE(recorder.Draws().empty());
}

} // namespace

TEST(krVideo, GraphicsBackendChoosesWhatDrawsTheStartUpDevice)
{
    os::ScriptedWindowSystem windows;
    os::WindowSystem* before = os::SetWindowSystem(&windows);
    struct Case
    {
        const char16_t* setting;
        bool gl;
    };
    // gl must give the Direct3D object a backend maker and cpu none; the bool of the returned
    // maker tells which.
    for (const Case& c : {Case{u"gl", true}, Case{u"cpu", false}})
    {
        krVariables.Set(krString(u"GraphicsBackend"), krString(c.setting));
        std::unique_ptr<krVideo> video = krVideo::Create();
        EXPECT_EQ(bool(static_cast<D3D9Video&>(*video).Direct3D->BackendMaker()), c.gl);
    }
    // Ends on gl rather than the last case's cpu and puts the window system back, so later Create
    // calls in other tests don't inherit either.
    krVariables.Set(krString(u"GraphicsBackend"), krString(u"gl"));
    os::SetWindowSystem(before);
}
