/*
 * Checks what the D3D9 video layer sends the device when it draws: primitive counts, buffer
 * ranges, shader-constant uploads, debug geometry, surface copies and screen captures. DrawTest
 * puts a buffer set on stream 0, binds it with a format and a shader, opens a scene and clears the
 * recorder. As a result, each successful draw in a test shows up in Draws() once per shader pass.
 * Misuse cases confirm that bad ranges, registers or state produce no draw and, where logged,
 * exactly one console line. Tests that copy or capture close the scene first and reopen it, so the
 * destructor's EndScene still pairs up.
 */
#include "engine/core/config/krPropertyTable.h"
#include "engine/video/d3d9/D3D9IndexBuffer.h"
#include "engine/video/d3d9/D3D9VertexBuffer.h"
#include "engine/video/d3d9/D3D9VertexFormat.h"
#include "engine/video/shaders/krShaderInstance.h"
#include "engine/video/shaders/krShaderParamEntry.h"
#include "engine/video/shaders/krShaderStyleIds.h"
#include "tests/engine/video/d3d9/D3D9TestObjects.h"
#include "tests/engine/video/shaders/krShaderTestPrograms.h"
#include "tests/support/krConsoleTestSink.h"

#include <cstring>
#include <functional>
#include <memory>

namespace
{

using gfx::Call;

// A triangle's worth of geometry on stream 0 with its format, indices and a
// shader of one style drawn in `passes` passes.
class DrawTest : public ShaderTestMount, public DeviceTest
{
protected:
    // Buffers, format and shader are bound before BeginScene, and the recorder is cleared last, so
    // setup calls never count in a test.
    DrawTest()
    {
        vertices.reset(video.CreateVertexBuffer(16, 8, false, true));
        indices.reset(video.CreateIndexBuffer(12, 8, false, true));
        format.reset(video.CreateVertexFormat({{0, 0, 2, 0, 0, 0}}));
        video.SetInstanceStreams(0, vertices.get());
        video.SetIndexBuffer(indices.get());
        video.SetVertexFormat(format.get());
        video.SetShader(&shader, 0, 0);
        video.BeginScene();
        device().GetRecorder().Clear();
    }
    // Closes the scene opened in the constructor.
    ~DrawTest() override { video.EndScene(); }

    const std::vector<gfx::DrawRecord>& Draws() { return device().GetRecorder().Draws(); }

    std::unique_ptr<krVertexBuffer> vertices;
    std::unique_ptr<krIndexBuffer> indices;
    std::unique_ptr<krVertexFormat> format;
    // With this shader bound, each successful draw below records two device draws, one per pass.
    krShaderInstance shader{&video, krString(u"Two.KRS"), krPropertyTable()};
};

TEST_F(DrawTest, PrimitiveCodesGiveTheirCountsAndOthersDrawNothing)
{
    struct Case
    {
        int32_t code;
        int32_t count;
        uint32_t primitives; // 0: nothing drawn
    };
    // Codes match the device primitive types: 1 is points (5), 2 a line list (5/2 = 2), 3 a line
    // strip (5-1 = 4), 4 a triangle list (5/3 = 1), 5 a strip (5-2 = 3, while 2 vertices give
    // none) and 6 a fan (4-2 = 2); codes 0 and 7 and a negative count draw nothing.
    const Case cases[] = {{0, 6, 0}, {7, 6, 0}, {1, 5, 5}, {2, 5, 2}, {3, 5, 4},
                          {4, 5, 1}, {5, 2, 0}, {5, 5, 3}, {6, 4, 2}, {4, -3, 0}};
    for (const Case& c : cases)
    {
        device().GetRecorder().Clear();
        // Stats are reset per case so the totals below cover only this draw.
        video.Stats = {};
        video.DrawRange({0, c.count}, c.code);
        const size_t expected = c.primitives ? 2 : 0; // one draw per pass
        ASSERT_EQ(Draws().size(), expected) << c.code << " " << c.count;
        if (expected == 0) continue;
        EXPECT_EQ(Draws()[0].primitiveCount, c.primitives);
        EXPECT_EQ(uint32_t(Draws()[0].type), uint32_t(c.code));
        EXPECT_EQ(video.Stats.DrawCalls, 2);
        // Stats sum both passes: 2 draws, twice the primitives and twice the vertices.
        EXPECT_EQ(video.Stats.Primitives, int32_t(2 * c.primitives));
        EXPECT_EQ(video.Stats.Vertices, 2 * c.count);
    }
}

TEST_F(DrawTest, TheBufferDrawsPassTheirRanges)
{
    // The offset of 3 is added to every start index drawn from this buffer.
    indices->SetIndexOffset(3);
    // Six indices from 2 over vertices 1..5 give start 3 + 2 = 5 and 6/3 = 2 triangles.
    video.DrawIndexedRange({2, 6}, {1, 5}, krTriangleList);
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_EQ(Draws()[0].call, Call::DrawIndexedPrimitive);
    EXPECT_EQ(Draws()[0].startIndex, 5u) << "the index offset is added";
    EXPECT_EQ(Draws()[0].minIndex, 1u);
    EXPECT_EQ(Draws()[0].numVertices, 5u);
    EXPECT_EQ(Draws()[0].primitiveCount, 2u);

    device().GetRecorder().Clear();
    video.Stats = {};
    // Base vertex 1 over indices 0..5, with no explicit vertex range.
    video.DrawIndexed(1, {0, 6}, krTriangleList);
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_EQ(Draws()[0].baseVertex, 1);
    EXPECT_EQ(Draws()[0].numVertices, 8u) << "the vertex count of stream 0's buffer";
    EXPECT_EQ(video.Stats.DrawCalls, 2);
    EXPECT_EQ(video.Stats.Vertices, 0) << "DrawIndexed counts draws only";

    device().GetRecorder().Clear();
    // Other.KRS holds two styles, the second named DrawTest.Five, so the material's style id
    // selects technique 1.
    files.Put(u"Shaders\\Other.KRS",
              "<Shader>" + TestStyleText(1) + TestStyleText(1, "DrawTest.Five") + "</Shader>");
    krShaderInstance other(&video, krString(u"Other.KRS"), krPropertyTable());
    // The material's second field, 4, becomes the current pass key.
    const krMaterial material{0, 4, 0, GetShaderStyleId(krString(u"DrawTest.Five"))};
    // Drawing with a material switches the current shader to `other`, and this style records a
    // single draw.
    video.DrawIndexedTriangles(0, &other, &material, {3, 7, 2, 6});
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(video.CurrentShader, &other);
    EXPECT_EQ(video.CurrentPassKey, 4);
    EXPECT_EQ(video.CurrentTechnique, 1);
    EXPECT_EQ(Draws()[0].primitiveCount, 2u);
    EXPECT_EQ(Draws()[0].startIndex, 3u);
    EXPECT_EQ(Draws()[0].baseVertex, 2);
    EXPECT_EQ(Draws()[0].numVertices, 6u);
    // Unbinds `other` before it goes out of scope, since the video still points at it.
    video.SetShader(nullptr, 0, 0);
}

// A vector parameter that borrows the caller's bytes.
std::unique_ptr<krShaderParamEntry> Parameter(const float* value, int32_t bytes)
{
    auto entry = std::make_unique<krShaderParamEntry>(1, krShaderParamVector, krString(u"Value"), nullptr,
                                                      false, false);
    entry->SetData(value, bytes);
    return entry;
}

TEST_F(DrawTest, UnchangedConstantsUploadNothingAndAChangeUploadsExactlyItsRange)
{
    float value[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::unique_ptr<krShaderParamEntry> entry = Parameter(value, sizeof value);
    // Base register 10 and two registers: 8 floats, 32 bytes, which matches value.
    const int32_t registers[2] = {10, 2};
    video.SetVertexConstants(registers, entry.get());
    // Flushing and clearing leave the shadow holding value, so later sets are compared against it.
    video.FlushConstants();
    device().GetRecorder().Clear();
    video.Stats = {};

    // Setting the same data leaves the entry's hash unchanged, so the set is skipped before any
    // counting.
    entry->SetData(value, sizeof value);
    video.SetVertexConstants(registers, entry.get());
    EXPECT_EQ(video.Stats.ConstantUploads + video.Stats.RedundantConstantSets, 0)
        << "same hash: nothing counted";
    // Another parameter with the same bytes: compared byte for byte.
    std::unique_ptr<krShaderParamEntry> twin = Parameter(value, sizeof value);
    // A different entry cannot be matched by hash, so the bytes are compared; they equal the
    // shadow, so the set counts as redundant and uploads nothing.
    video.SetVertexConstants(registers, twin.get());
    EXPECT_EQ(video.Stats.RedundantConstantSets, 1);
    video.FlushConstants();
    EXPECT_EQ(Count(Call::SetVertexShaderConstantF), 0u);

    // One changed byte: one upload of exactly the block's registers.
    reinterpret_cast<uint8_t*>(value)[20] ^= 1;
    twin->SetData(value, sizeof value);
    video.SetVertexConstants(registers, twin.get());
    const int32_t pixelRegisters[2] = {3, 1};
    video.SetPixelConstants(pixelRegisters, twin.get());
    // One upload is counted for the vertex set and one for the pixel set.
    EXPECT_EQ(video.Stats.ConstantUploads, 2);
    // The draw flushes pending constants once, before its passes.
    video.DrawRange({0, 3}, krTriangleList);
    const std::vector<gfx::CallRecord> uploads = RecordedCalls(video, {Call::SetVertexShaderConstantF});
    ASSERT_EQ(uploads.size(), 1u) << "flushed once, before the first pass";
    EXPECT_EQ(uploads[0].args[0], 10u);
    EXPECT_EQ(uploads[0].args[1], 2u);
    float stored[8];
    device().GetVertexShaderConstantF(10, stored, 2);
    EXPECT_EQ(std::memcmp(stored, value, sizeof value), 0);
    EXPECT_EQ(Count(Call::SetPixelShaderConstantF), 1u);
    EXPECT_EQ(Draws().size(), 2u);
}

TEST_F(DrawTest, HostileCallsDrawNothingAndReadNothingOutside)
{
    ConsoleCapture console;
    // The shadow's tag count gives the number of pixel registers.
    const int32_t registers = int32_t(video.PixelConstants.tags.size());
    ASSERT_EQ(registers, 224) << "the profile's pixel registers";
    float block[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    std::unique_ptr<krShaderParamEntry> entry = Parameter(block, sizeof block);
    const krVertex positions[3] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}};
    const uint32_t badIndices[3] = {0, 1, 3};

    struct Case
    {
        const char* what;
        std::function<void()> call;
        size_t draws;
        const char16_t* line;
    };
    const Case cases[] = {
        {"pixel registers past the shadow are clipped",
         [&]
         {
             // 223 plus 2 registers ends one past the 224 in the shadow, so only register 223 is
             // kept.
             const int32_t r[2] = {registers - 1, 2};
             video.SetPixelConstants(r, entry.get());
         },
         0, u"D3D9Video: Pixel constants from 223 (2 registers) beyond the 224 there are"},
        {"vertex registers wholly past the shadow",
         [&]
         {
             // A start of 2^30 lies wholly outside, so nothing is kept and one line is logged.
             const int32_t r[2] = {1 << 30, 4};
             video.SetVertexConstants(r, entry.get());
         },
         0, u"D3D9Video: Vertex constants"},
        {"negative registers",
         [&]
         {
             const int32_t r[2] = {-5, 2};
             video.SetVertexConstants(r, entry.get());
         },
         0, nullptr},
        {"an index beyond the vertex range",
         [&] {
             // Index 3 addresses a fourth vertex of a three-vertex range, so the debug draw is
             // dropped.
             video.DrawUserIndexed(badIndices, {0, 3}, positions, {0, 3}, krColor::White, krTriangleList);
         },
         0, u"D3D9Video: Index 3 of a debug draw lies beyond its 3 vertices"},
        {"a draw without a shader",
         [&]
         {
             // With no shader bound, none of the three draw paths reaches the device.
             video.SetShader(nullptr, 0, 0);
             video.DrawRange({0, 3}, krTriangleList);
             video.DrawIndexed(0, {0, 3}, krTriangleList);
             video.DrawIndexedRange({0, 3}, {0, 3}, krTriangleList);
         },
         0, nullptr},
        {"DrawIndexed with nothing on stream 0",
         [&]
         {
             video.SetShader(&shader, 0, 0);
             // DrawIndexed takes its vertex count from stream 0, so an empty stream 0 draws
             // nothing.
             video.SetInstanceStreams(0, nullptr);
             video.DrawIndexed(0, {0, 3}, krTriangleList);
         },
         0, nullptr},
        {"a shader whose style does not validate",
         [&]
         {
             video.SetInstanceStreams(0, vertices.get());
             // A style whose pass has only a vertex fragment; the case name counts on it failing
             // validation.
             files.Put(u"Shaders\\Broken.KRS",
                       "<Shader><Style/><Technique/><Pass/><Fragment VShader='Test.vsh'/></Shader>");
             krShaderInstance broken(&video, krString(u"Broken.KRS"), krPropertyTable());
             video.SetShader(&broken, 0, 0);
             video.DrawRange({0, 3}, krTriangleList);
             // Restores the fixture shader before `broken` is destroyed.
             video.SetShader(&shader, 0, 0);
         },
         0, nullptr},
    };
    for (const Case& c : cases)
    {
        device().GetRecorder().Clear();
        c.call();
        EXPECT_EQ(Draws().size(), c.draws) << c.what;
        if (c.line)
        {
            EXPECT_EQ(console.Count(c.line), 1) << c.what;
        }
    }
    // The clipped block kept its one register inside the shadow.
    EXPECT_EQ(video.PixelConstants.dirtyLow, registers - 1);
    // The dirty range is half open: from 223 up to 224.
    EXPECT_EQ(video.PixelConstants.dirtyHigh, registers);
}

TEST_F(DrawTest, DebugDrawsGoThroughTheLineShaderAndFormat)
{
    // Element 0 lies outside the drawn range {1,3}, so its 9s must not appear.
    const krVertex positions[4] = {{9, 9, 9, 1}, {1, 2, 3, 1}, {4, 5, 6, 1}, {7, 8, 9, 1}};
    const krColor colours[4] = {{}, {2.0f, -1.0f, 0.5f, 1.0f}, krColor::Red, krColor::Blue};
    // Debug geometry goes out as user-pointer vertices: a 12-byte position plus a 4-byte colour,
    // 16 bytes each and 48 for three.
    video.DrawUserColoured(positions, colours, {1, 3}, krTriangleList);
    ASSERT_EQ(Draws().size(), 1u);
    const gfx::DrawRecord& draw = Draws()[0];
    EXPECT_EQ(draw.call, Call::DrawPrimitiveUP);
    EXPECT_EQ(draw.userStride, 16u);
    ASSERT_EQ(draw.userVertices.size(), 48u);
    float xyz[3];
    uint32_t colour = 0;
    std::memcpy(xyz, draw.userVertices.data(), 12);
    std::memcpy(&colour, draw.userVertices.data() + 12, 4);
    EXPECT_EQ(xyz[0], 1.0f) << "from the range's first position";
    EXPECT_EQ(xyz[2], 3.0f);
    // Worked: (2, -1, 0.5, 1) clamps to (1, 0, 0.5, 1), which scales to 255, 0, 127, 255 and packs
    // as alpha, red, green, blue.
    EXPECT_EQ(colour, 0xFFFF007Fu) << "channels clamped before scaling";
    EXPECT_EQ(video.CurrentShader, video.LineShader);
    EXPECT_EQ(video.BoundDeclaration, static_cast<D3D9VertexFormat*>(video.LineVertexFormat)->Declaration);
    EXPECT_TRUE(video.Streams.empty()) << "no buffer on stream 0";

    device().GetRecorder().Clear();
    const uint32_t fan[4] = {0, 1, 2, 0};
    // A fan of 4 indices over 3 vertices gives 4 - 2 = 2 triangles, drawn with 32-bit user indices
    // and no bound index buffer.
    video.DrawUserIndexed(fan, {0, 4}, positions, {1, 3}, krColor::Green, krTriangleFan);
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].call, Call::DrawIndexedPrimitiveUP);
    EXPECT_EQ(Draws()[0].primitiveCount, 2u);
    EXPECT_EQ(Draws()[0].numVertices, 3u);
    EXPECT_EQ(Draws()[0].userIndexFormat, gfx::Format::Index32);
    EXPECT_EQ(video.BoundIndexBuffer, nullptr);

    device().GetRecorder().Clear();
    // Each helper draws one primitive of its own kind.
    video.DrawPoint(positions[0], krColor::White);
    video.DrawLine(positions[0], positions[1], krColor::White);
    video.DrawTriangle(positions[0], positions[1], positions[2], krColor::White);
    ASSERT_EQ(Draws().size(), 3u);
    EXPECT_EQ(Draws()[0].type, gfx::PrimitiveType::PointList);
    EXPECT_EQ(Draws()[1].type, gfx::PrimitiveType::LineList);
    EXPECT_EQ(Draws()[2].type, gfx::PrimitiveType::TriangleList);
    EXPECT_EQ(Draws()[2].primitiveCount, 1u);
}

// The renderers leave the scene block's "World" at whatever they drew last (a
// light's volume): debug geometry, given in world space, must not take it.
TEST_F(DrawTest, DebugDrawsIgnoreTheWorldMatrixTheSceneBlockHolds)
{
    // A non-identity World set in the scene block handed to SetViewport.
    krShaderParams scene;
    const uint32_t world = scene.AddParam(krString(u"World"), krShaderParamMatrix, false, true);
    const float volume[12] = {600, 0, 0, -445, 0, 600, 0, 18, 0, 0, 600, 423};
    ASSERT_TRUE(scene.SetMatrix34(world, volume));
    const float whole[4] = {0.0f, 0.0f, 64.0f, 64.0f};
    video.SetViewport(&scene, whole, 0.0f, 1.0f);
    const krVertex from{1, 2, 3, 0}, to{4, 5, 6, 0};
    video.DrawLine(from, to, krColor::White);
    gfx::Matrix4 used;
    ASSERT_TRUE(gfx::Succeeded(device().GetTransform(gfx::TransformType::World, used)));
    EXPECT_EQ(used, gfx::Matrix4{}) << "the identity";
    // Clears the line shader's parent so it does not keep pointing at the local `scene`.
    video.LineShader->SetParent(nullptr);
}

TEST_F(DrawTest, SurfacesAreCopiedAndReadBackByKind)
{
    // Copies and readbacks run outside the scene; the BeginScene at the end restores the fixture's
    // state.
    video.EndScene();
    TestSurfaceObject target(device(), krTexture::kRenderTargetSurfaceKind, 8, 4);
    TestSurfaceObject texture(device(), 0, 8, 4);
    TestSurfaceObject face(device(), 3, 8, 8);
    const os::Rect whole{0, 0, 8, 4};
    // Fills the render target with one known colour so the readbacks can be checked.
    device().ColorFill(target.GetDeviceSurface(0).Get(), nullptr, 0xFF112233);

    device().GetRecorder().Clear();
    // The first argument is the destination: a copy from the render target into the texture is
    // unfiltered, a texture-to-face copy is linear, and a copy into the render target is skipped.
    video.CopySurface(&texture, whole, &target, whole);
    video.CopySurface(&face, whole, &texture, whole);
    video.CopySurface(&target, whole, &texture, whole); // into a surface: nothing
    const std::vector<gfx::CallRecord> copies = RecordedCalls(video, {Call::StretchRect});
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0].args[0], uint32_t(gfx::TextureFilter::None));
    EXPECT_EQ(copies[1].args[0], uint32_t(gfx::TextureFilter::Linear));

    // 32 pixels for the 8x4 surface, plus 4 sentinels.
    std::vector<uint32_t> pixels(32 + 4, 0xABABABAB);
    // Reading the texture back gives the target's colour, which shows the first copy took effect.
    EXPECT_EQ(video.CaptureRenderTarget(&texture, pixels.data(), 32 * 4), 1);
    EXPECT_EQ(pixels[0], 0xFF112233u);
    EXPECT_EQ(pixels[31], 0xFF112233u);
    // Asking for more than the rows hold copies no more than they hold.
    EXPECT_EQ(video.CaptureRenderTarget(&target, pixels.data(), 36 * 4), 1);
    // The sentinel after the 32 pixels is untouched.
    EXPECT_EQ(pixels[32], 0xABABABABu);
    EXPECT_EQ(video.CaptureRenderTarget(&face, pixels.data(), 4), 0) << "faces are not read back";
    video.BeginScene();
}

TEST_F(DrawTest, AWindowPartlyOffScreenIsCapturedInsideTheScreenOnly)
{
    // A client rect from (-10,-20) to (30,20) is 40 by 40 pixels, part of it off screen.
    window.client = {-10, -20, 30, 20};
    std::vector<uint32_t> pixels;
    int32_t width = 0, height = 0;
    ASSERT_EQ(video.CaptureFrontBuffer(pixels, &width, &height), 1);
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 40);
    ASSERT_EQ(pixels.size(), 1600u);
    EXPECT_EQ(pixels[0], 0xFF000000u) << "off the screen: black";

    // When the offscreen surface cannot be created, the capture returns 0.
    device().Failures().FailCreate(gfx::CreateKind::OffscreenSurface, gfx::Result::OutOfMemory, 1);
    EXPECT_EQ(video.CaptureFrontBuffer(pixels, &width, &height), 0);
}

} // namespace
