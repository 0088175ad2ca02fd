/*
 * Tests how D3D9Video passes bindings to the recording device: textures and their sampler states,
 * vertex streams, index buffers and vertex formats, render targets, shaders and render states.
 * BindingTest builds on DeviceTest, whose Count reads the calls recorded since the last Clear.
 * Each test binds something, then checks both which calls reached the device and what the video's
 * own records hold, such as BoundTextures, Streams, BoundIndexBuffer, RenderTargetStack and
 * CurrentTechnique. Binding the same object again is expected to be filtered out before it reaches
 * the device.
 */
#include "engine/core/config/krPropertyTable.h"
#include "engine/video/d3d9/D3D9VertexBuffer.h"
#include "engine/video/krAnimatedTexture.h"
#include "engine/video/shaders/krShaderInstance.h"
#include "engine/video/shaders/krShaderStyleIds.h"
#include "tests/engine/video/d3d9/D3D9TestObjects.h"
#include "tests/engine/video/shaders/krShaderTestPrograms.h"
#include "tests/support/krConsoleTestSink.h"

#include <memory>

namespace
{

using gfx::Call;

class BindingTest : public DeviceTest
{
protected:
    // Makes vertex buffers whose vertices take 16 bytes each, as the stream offsets below show
    // (first vertex 2 gives 32). Of casts to the D3D9 type so BoundStream can be read.
    std::unique_ptr<krVertexBuffer> Buffer()
    {
        return std::unique_ptr<krVertexBuffer>(video.CreateVertexBuffer(16, 8, false, true));
    }
    static D3D9VertexBuffer& Of(std::unique_ptr<krVertexBuffer>& b)
    {
        return static_cast<D3D9VertexBuffer&>(*b);
    }
};

TEST_F(BindingTest, ASecondBindOfATextureReachesTheDeviceOnce)
{
    TestSurfaceObject texture(device(), 0, 64, 64);
    // The first bind sends SetTexture and all 8 sampler states and counts one change. The same
    // object again at the same stage sends nothing.
    video.SetTexture(3, &texture);
    EXPECT_EQ(Count(Call::SetTexture), 1u);
    EXPECT_EQ(Count(Call::SetSamplerState), 8u);
    EXPECT_EQ(video.Stats.TextureChanges, 1);
    video.SetTexture(3, &texture);
    EXPECT_EQ(Count(Call::SetTexture), 1u);
    EXPECT_EQ(video.Stats.TextureChanges, 1) << "an unchanged bind does not count";

    // Unbinding leaves the sampler states; an empty stage returns at once.
    device().GetRecorder().Clear();
    // Null clears the stage once without touching the sampler states. The second null finds the
    // stage empty and sends nothing.
    video.SetTexture(3, nullptr);
    video.SetTexture(3, nullptr);
    EXPECT_EQ(Count(Call::SetTexture), 1u);
    EXPECT_EQ(Count(Call::SetSamplerState), 0u);
    EXPECT_EQ(video.BoundTextures[3], nullptr);
}

TEST_F(BindingTest, AnAnimatedTextureIsBoundAgainEveryTime)
{
    // Its frame may have changed since: the bind counts and reaches the device.
    auto* animation = new krAnimatedTexture(krString(u"Flip.KRT"), nullptr, 0);
    // Two 16 by 16 frames, each shown for 0.1 seconds.
    for (int i = 0; i < 2; ++i)
    {
        animation->Frames.push_back(std::make_unique<TestSurfaceObject>(device(), 0, 16, 16));
        animation->Sequence.push_back({animation->Frames.back().get(), 0.1f});
    }
    std::unique_ptr<krAnimatedTextureInstance> flip(animation->NewInstance());
    video.SetTexture(3, flip.get());
    video.SetTexture(3, flip.get());
    EXPECT_EQ(video.Stats.TextureChanges, 2);
    EXPECT_EQ(Count(Call::SetTexture), 2u);
    EXPECT_EQ(Count(Call::SetSamplerState), 8u) << "unchanged states stay behind their cache";
    EXPECT_EQ(video.BoundTextures[3], animation->Frames[0].get());
    // 0.15 seconds is past the first frame's 0.1, so the next bind finds frame 1.
    flip->Advance(0.15f);
    video.SetTexture(3, flip.get());
    EXPECT_EQ(video.BoundTextures[3], animation->Frames[1].get());
    video.SetTexture(3, nullptr);
}

TEST_F(BindingTest, OnlyChangedSamplerStatesReachTheDeviceAndVertexSamplersAreNotCached)
{
    TestSurfaceObject a(device(), 0, 16, 16);
    TestSurfaceObject b(device(), 0, 16, 16);
    // a and b differ only in their mag filter, so switching between them sends that one state,
    // with the value 1.
    b.binding.magFilter = 1;
    video.SetTexture(0, &a);
    device().GetRecorder().Clear();
    video.SetTexture(0, &b);
    const std::vector<gfx::CallRecord> states = RecordedCalls(video, {Call::SetSamplerState});
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].args[1], uint32_t(gfx::SamplerState::MagFilter));
    EXPECT_EQ(states[0].args[2], 1u);

    device().GetRecorder().Clear();
    // At stage 257 neither bind is skipped: each sends SetTexture and all 8 states, 16 states in
    // all.
    video.SetTexture(257, &a);
    video.SetTexture(257, &a);
    EXPECT_EQ(Count(Call::SetTexture), 2u);
    EXPECT_EQ(Count(Call::SetSamplerState), 16u);
    gfx::Ref<gfx::BaseTexture> bound;
    device().GetTexture(257, bound);
    EXPECT_EQ(bound.Get(), a.binding.texture);
    EXPECT_EQ(device().GetSamplerState(257, gfx::SamplerState::MipmapLodBias), 0xBFC00000u) << "-1.5";
}

TEST_F(BindingTest, ObjectsNoSamplerCanReadUnbindTheStage)
{
    ConsoleCapture console;
    TestSurfaceObject texture(device(), 0, 16, 16);
    TestSurfaceObject surface(device(), krTexture::kRenderTargetSurfaceKind, 16, 16);
    // Binding the render-target surface logs its kind and stage, then clears stage 2 in both
    // BoundTextures and the device instead of keeping the texture bound before it.
    video.SetTexture(2, &texture);
    video.SetTexture(2, &surface);
    EXPECT_EQ(console.Count(u"D3D9Video: An object of kind 5 cannot be bound to stage 2"), 1);
    EXPECT_EQ(video.BoundTextures[2], nullptr);
    gfx::Ref<gfx::BaseTexture> bound;
    device().GetTexture(2, bound);
    EXPECT_EQ(bound.Get(), nullptr);
}

TEST_F(BindingTest, StreamsBindWithOffsetsAndFrequenciesAndUnbindUpward)
{
    std::unique_ptr<krVertexBuffer> b = Buffer();
    std::unique_ptr<krVertexBuffer> c = Buffer();
    b->SetFrequency(2, 1);
    // Bound first at stream 1, so Streams grows to 2 with slot 0 empty, and one source call and
    // one frequency call go out.
    video.SetInstanceStreams(1, b.get());
    ASSERT_EQ(video.Streams.size(), 2u);
    EXPECT_EQ(video.Streams[0].buffer, nullptr);
    EXPECT_EQ(Of(b).BoundStream, 1);
    EXPECT_EQ(Count(Call::SetStreamSource), 1u);
    EXPECT_EQ(Count(Call::SetStreamSourceFreq), 1u);

    // The device takes the first vertex as a byte offset.
    ASSERT_TRUE(video.StreamOffsets);
    c->SetFirstVertex(2); // not bound: nothing reaches the device
    EXPECT_EQ(Count(Call::SetStreamSource), 1u);
    video.SetInstanceStreams(0, b.get());
    // Replacing b with c at stream 0 marks b as unbound, and c's offset is 2 × 16 = 32 bytes.
    video.SetInstanceStreams(0, c.get());
    EXPECT_EQ(Of(b).BoundStream, -1) << "replaced";
    EXPECT_EQ(Of(c).BoundStream, 0);
    EXPECT_EQ(video.Streams[0].offset, 32);
    device().GetRecorder().Clear();
    video.SetInstanceStreams(0, c.get());
    EXPECT_EQ(Count(Call::SetStreamSource), 0u) << "nothing changed";
    // A bound buffer sends its new offset at once: 3 × 16 = 48.
    c->SetFirstVertex(3);
    const std::vector<gfx::CallRecord> sources = RecordedCalls(video, {Call::SetStreamSource});
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0].args[1], 48u);

    device().GetRecorder().Clear();
    video.SetInstanceStreams(1, b.get());
    // Unbinding stream 0 also clears the stream above it and empties Streams; the last frequency
    // call sends 1.
    video.SetInstanceStreams(0, nullptr);
    EXPECT_TRUE(video.Streams.empty());
    EXPECT_EQ(Count(Call::SetStreamSource), 2u);
    EXPECT_EQ(RecordedCalls(video, {Call::SetStreamSourceFreq}).back().args[1], 1u);
    EXPECT_EQ(Of(b).BoundStream, -1) << "unbound buffers forget their stream";
    EXPECT_EQ(Of(c).BoundStream, -1);
}

TEST_F(BindingTest, ADestroyedBufferUnbindsOnlyItsOwnStream)
{
    std::unique_ptr<krVertexBuffer> geometry = Buffer();
    std::unique_ptr<krVertexBuffer> instances = Buffer();
    video.SetInstanceStreams(0, geometry.get());
    video.SetInstanceStreams(1, instances.get());
    // Destroying geometry clears only slot 0, so Streams keeps its size of 2. Once instances goes
    // too, nothing is left.
    geometry.reset();
    ASSERT_EQ(video.Streams.size(), 2u);
    EXPECT_EQ(video.Streams[0].buffer, nullptr);
    EXPECT_EQ(video.Streams[1].buffer, &Of(instances));
    instances.reset();
    EXPECT_TRUE(video.Streams.empty());
}

TEST_F(BindingTest, IndexBuffersAndFormatsBindByIdentity)
{
    std::unique_ptr<krIndexBuffer> indices(video.CreateIndexBuffer(6, 8, false, true));
    const std::vector<krVertexElement> layout = {{0, 0, 2, 0, 0, 0}};
    std::unique_ptr<krVertexFormat> a(video.CreateVertexFormat(layout));
    std::unique_ptr<krVertexFormat> b(video.CreateVertexFormat(layout));
    device().GetRecorder().Clear();
    // The repeated bind of the same index buffer is dropped, and the two formats made from one
    // layout reach the device as one declaration.
    video.SetIndexBuffer(indices.get());
    video.SetIndexBuffer(indices.get());
    video.SetVertexFormat(a.get());
    video.SetVertexFormat(b.get());
    EXPECT_EQ(Count(Call::SetIndices), 1u);
    EXPECT_EQ(Count(Call::SetVertexDeclaration), 1u) << "one declaration, one call";
    indices.reset();
    EXPECT_EQ(video.BoundIndexBuffer, nullptr) << "a dying bound buffer is unbound";
    video.SetIndexBuffer(nullptr);
    EXPECT_EQ(Count(Call::SetIndices), 2u);
}

TEST_F(BindingTest, RenderTargetsUnbindTheStagesAndSetTheViewportForIndexZero)
{
    TestSurfaceObject texture(device(), 0, 32, 32);
    TestSurfaceObject face(device(), 3, 128, 128);
    video.SetTexture(0, &texture);
    // Target 0 unbinds the sampled texture at stage 0, sizes the viewport to the 128 by 128 target
    // and pushes {face, 0} onto the stack.
    video.SetRenderTarget(&face, 0);
    EXPECT_EQ(video.BoundTextures[0], nullptr);
    EXPECT_EQ(device().GetViewport().width, 128u);
    EXPECT_EQ(device().GetViewport().height, 128u);
    EXPECT_EQ(video.GetRenderTarget(), &face);
    EXPECT_EQ(video.RenderTargetStack.back(), (krTargetEntry{&face, 0}));
    gfx::Ref<gfx::Surface> bound;
    device().GetRenderTarget(0, bound);
    EXPECT_EQ(bound, face.GetDeviceSurface(0));

    // Index 1 binds the texture's surface 0 without touching the viewport.
    video.SetRenderTarget(&texture, 1);
    EXPECT_EQ(device().GetViewport().width, 128u) << "index 1 leaves the viewport";
    device().GetRenderTarget(1, bound);
    EXPECT_EQ(bound, texture.GetDeviceSurface(0));
    video.SetRenderTarget(nullptr, 1);
    video.SetRenderTarget(nullptr, 0);
    // With both targets unbound, the viewport returns to the 640-wide back buffer and no target is
    // reported.
    EXPECT_EQ(device().GetViewport().width, 640u);
    EXPECT_EQ(video.GetRenderTarget(), nullptr);

    krRenderPass pass;
    pass.Target = &texture;
    pass.ClearFlags = krClearColor;
    pass.ClearColor = {1.0f, 0.5f, 0.0f, 1.0f};
    device().GetRecorder().Clear();
    video.BeginRenderPass(pass);
    const std::vector<gfx::CallRecord> clears = RecordedCalls(video, {Call::Clear});
    ASSERT_EQ(clears.size(), 1u);
    // The clear colour packs as ARGB bytes: alpha FF, red FF, green 0.5 as 7F (127.5 rounded down)
    // and blue 00.
    EXPECT_EQ(clears[0].args[1], 0xFFFF7F00u);
}

TEST_F(BindingTest, ShadersPickTheirStyleByIdAndTheDeviceWalksDetailAndReloads)
{
    ShaderTestMount mount;
    // The file sits under Shaders and is loaded below by its bare name; it holds two styles, the
    // second named BindingTest.Seven.
    mount.files.Put(u"Shaders\\Styles.KRS",
                    "<Shader>" + TestStyleText(1) + TestStyleText(2, "BindingTest.Seven") + "</Shader>");
    const int32_t seven = GetShaderStyleId(krString(u"BindingTest.Seven"));
    std::unique_ptr<krShader> owned(video.LoadShader(krString(u"Styles.KRS"), krPropertyTable()));
    auto& shader = static_cast<krShaderInstance&>(*owned);
    shader.CurrentStyle = 1;
    // With pass key 3 and Seven's id, technique 1 is picked. An unknown name gives -1, and a null
    // shader gives 0.
    video.SetShader(&shader, 3, seven);
    EXPECT_EQ(video.CurrentTechnique, 1);
    EXPECT_EQ(video.CurrentPassKey, 3);
    video.SetShader(&shader, 0, GetShaderStyleId(krString(u"BindingTest.Absent")));
    EXPECT_EQ(video.CurrentTechnique, -1) << "a missing style";
    video.SetShader(&shader, 0, 0);
    EXPECT_EQ(video.CurrentTechnique, 1) << "style 0: the shader's own";
    video.SetShader(nullptr, 0, 0);
    EXPECT_EQ(video.CurrentTechnique, 0);

    // The file is replaced, and ReloadShaders rebuilds the same instance: one style now, with its
    // bindings made again and holding 3 fragments.
    mount.files.Put(u"Shaders\\Styles.KRS", TestShaderText(3));
    video.ReloadShaders();
    ASSERT_EQ(shader.GetDescription()->Styles.size(), 1u);
    ASSERT_EQ(shader.Bindings.size(), 1u) << "rebuilt for the new records";
    EXPECT_EQ(shader.Bindings[0][0][0].Fragments.size(), 3u);
    video.SetShaderDetail(2);
    EXPECT_EQ(krShaderInstance::ShaderDetailLevel, 2);
    EXPECT_EQ(shader.GetDescription()->Detail, 2);
    // ShaderDetailLevel is static, so it is set back to 0 here for the tests that run after this
    // one.
    video.SetShaderDetail(0);

    video.AddMirror(1);
    video.AddMirror(2);
    // Mirror counts add up: 1 + 2 = 3.
    EXPECT_EQ(video.MirrorCount, 3);
    video.SetWireframe(true);
    video.SetWireframe(true);
    EXPECT_EQ(Count(Call::SetRenderState), 1u) << "through the render-state cache";
    EXPECT_EQ(device().GetRenderState(gfx::RenderState::FillMode), uint32_t(gfx::FillMode::Wireframe));
}

} // namespace
