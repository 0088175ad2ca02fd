/*
 * Tests check how the device validates and records draw calls. DrawSetup builds a device already
 * in a scene with a declaration, an 8-vertex stream and a 6-index buffer. Each test then draws and
 * inspects the DrawRecords in the device log, which keep primitive and element counts, offsets and
 * a snapshot of the state each draw saw. Refused draws return InvalidCall and leave no DrawRecord,
 * and the bounds checks follow index buffer contents even after they are rewritten. Separate tests
 * cover index ranges, instancing, user-memory draws, mixed vertex processing, lost devices and
 * switching the log off.
 */
#include "TestDevice.h"

#include <cstring>

using namespace gfx;
using gfxtest::kPositionColour;
using gfxtest::TestDevice;

namespace
{

// A device in a scene with a 16-byte vertex layout, 8 vertices on stream 0 and 6
// 16-bit indices (0..5).
struct DrawSetup : TestDevice
{
    Ref<VertexDeclaration> decl;
    Ref<VertexBuffer> vb;
    Ref<IndexBuffer> ib;

    explicit DrawSetup(CapsProfile profile = CapsProfile::ShaderModel3,
                       uint32_t processing = CreateFlags::HardwareVertexProcessing)
        : TestDevice(profile, processing)
    {
        EXPECT_EQ(device->CreateVertexDeclaration(kPositionColour, decl), Result::Ok);
        // 8 * 16 = 128 bytes, eight vertices of the 16-byte layout.
        EXPECT_EQ(device->CreateVertexBuffer(8 * 16, 0, Pool::Managed, vb), Result::Ok);
        EXPECT_EQ(device->CreateIndexBuffer(6 * 2, 0, Format::Index16, Pool::Managed, ib), Result::Ok);
        // The highest index is 5, so any draw using all six indices reaches vertex base + 5.
        const uint16_t indices[6] = {0, 1, 2, 2, 1, 5};
        // Written straight into the buffer's bytes with no lock.
        std::memcpy(ib->Bytes(), indices, sizeof indices);
        device->SetVertexDeclaration(decl.Get());
        device->SetStreamSource(0, vb.Get(), 0, 16);
        device->SetIndices(ib.Get());
        // Starting the scene here lets every test draw at once; the "outside a scene" case ends it
        // to get a refusal.
        device->BeginScene();
    }
};

} // namespace

TEST(Draws, RecordPrimitiveCountsAndTheStateTheySaw)
{
    DrawSetup d;
    Ref<Texture> tex;
    ASSERT_EQ(d->CreateTexture(4, 4, 1, 0, Format::A8R8G8B8, Pool::Managed, tex), Result::Ok);
    d->SetTexture(2, tex.Get());
    d->SetRenderState(RenderState::AlphaBlendEnable, 1);
    const float c[4] = {0.5f, 0, 0, 1};
    d->SetPixelShaderConstantF(3, c, 1);

    // Start vertex 2 with four strip triangles needs 4 + 2 = 6 vertices, which is the element
    // count checked below.
    ASSERT_EQ(d->DrawPrimitive(PrimitiveType::TriangleStrip, 2, 4), Result::Ok);
    // Base vertex 2, start index 0 and two triangles read 2 * 3 = 6 indices.
    ASSERT_EQ(d->DrawIndexedPrimitive(PrimitiveType::TriangleList, 2, 0, 6, 0, 2), Result::Ok);
    // Later changes do not touch what was recorded.
    d->SetRenderState(RenderState::AlphaBlendEnable, 0);
    d->SetTexture(2, nullptr);
    const float z[4] = {};
    d->SetPixelShaderConstantF(3, z, 1);

    const auto& draws = d.Log().Draws();
    ASSERT_EQ(draws.size(), 2u);
    const DrawRecord& strip = draws[0];
    EXPECT_EQ(strip.call, Call::DrawPrimitive);
    EXPECT_EQ(strip.type, PrimitiveType::TriangleStrip);
    EXPECT_EQ(strip.primitiveCount, 4u);
    EXPECT_EQ(strip.elementCount, 6u);
    EXPECT_EQ(strip.startVertex, 2u);
    // The record's state is a snapshot, so it still shows the blend, texture and constant that
    // were later changed back.
    EXPECT_EQ(strip.state->Get(RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(strip.state->Texture(2), tex->Id());
    EXPECT_EQ(strip.state->vertexDeclaration, d.decl->Id());
    EXPECT_EQ(strip.state->streams[0].buffer, d.vb->Id());
    EXPECT_EQ(strip.state.PixelConstant(3)[0], 0.5f);
    EXPECT_EQ(strip.state->renderTargets[0], d->State().renderTargets[0]);

    const DrawRecord& list = draws[1];
    EXPECT_EQ(list.elementCount, 6u);
    EXPECT_EQ(list.baseVertex, 2);
    EXPECT_EQ(list.state->indexBuffer, d.ib->Id());
    // Nothing changed between the two draws, so both records point to the same pipeline snapshot.
    EXPECT_EQ(list.state.pipeline, strip.state.pipeline) << "unchanged state is shared, not copied";
    EXPECT_EQ(d->State().Texture(2), 0u);
}

TEST(Draws, PrimitiveCountsPerType)
{
    DrawSetup d;
    Ref<VertexBuffer> big;
    // A 64-vertex buffer, so even the 15 vertices of five separate triangles fit.
    ASSERT_EQ(d->CreateVertexBuffer(64 * 16, 0, Pool::Managed, big), Result::Ok);
    d->SetStreamSource(0, big.Get(), 0, 16);
    // Five primitives give 5 points, 10 line-list and 6 line-strip vertices, 15 list vertices, and
    // 7 for a strip or a fan.
    const std::pair<PrimitiveType, uint32_t> cases[] = {
        {PrimitiveType::PointList, 5},     {PrimitiveType::LineList, 10},     {PrimitiveType::LineStrip, 6},
        {PrimitiveType::TriangleList, 15}, {PrimitiveType::TriangleStrip, 7}, {PrimitiveType::TriangleFan, 7},
    };
    for (auto [type, elements] : cases)
        ASSERT_EQ(d->DrawPrimitive(type, 0, 5), Result::Ok);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(d.Log().Draws()[i].elementCount, cases[i].second);
    // Type 0 and type 7 lie outside the six types above.
    EXPECT_EQ(d->DrawPrimitive(PrimitiveType(0), 0, 1), Result::InvalidCall);
    EXPECT_EQ(d->DrawPrimitive(PrimitiveType(7), 0, 1), Result::InvalidCall);
}

TEST(Draws, RefusedWhenTheyWouldReadOutsideTheirBuffers)
{
    struct Case
    {
        const char* what;
        Result (*draw)(DrawSetup&);
    };
    // With 8 vertices and 6 indices, start 3 plus two triangles reads vertices 3 to 8, start index
    // 3 plus two triangles reads indices 3 to 8, and base 3 plus index 5 reaches vertex 8, each
    // one past the end.
    const Case cases[] = {
        {"past the vertices",
         [](DrawSetup& d) { return d->DrawPrimitive(PrimitiveType::TriangleList, 3, 2); }},
        {"past the indices",
         [](DrawSetup& d) { return d->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 8, 3, 2); }},
        {"index plus base vertex past the vertices",
         [](DrawSetup& d) { return d->DrawIndexedPrimitive(PrimitiveType::TriangleList, 3, 0, 8, 0, 2); }},
        {"negative vertex",
         [](DrawSetup& d) { return d->DrawIndexedPrimitive(PrimitiveType::TriangleList, -1, 0, 8, 0, 1); }},
        {"no primitives", [](DrawSetup& d) { return d->DrawPrimitive(PrimitiveType::TriangleList, 0, 0); }},
        {"outside a scene",
         [](DrawSetup& d)
         {
             d->EndScene();
             return d->DrawPrimitive(PrimitiveType::TriangleList, 0, 1);
         }},
        {"no declaration",
         [](DrawSetup& d)
         {
             d->SetVertexDeclaration(nullptr);
             return d->DrawPrimitive(PrimitiveType::TriangleList, 0, 1);
         }},
        {"no buffer on a stream the layout reads",
         [](DrawSetup& d)
         {
             d->SetStreamSource(0, nullptr, 0, 0);
             return d->DrawPrimitive(PrimitiveType::TriangleList, 0, 1);
         }},
        {"no index buffer",
         [](DrawSetup& d)
         {
             d->SetIndices(nullptr);
             return d->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 8, 0, 1);
         }},
        {"stream offset pushes the last vertex out",
         [](DrawSetup& d)
         {
             // A 16-byte offset skips one vertex, so 8 points would need 16 + 8 * 16 = 144 bytes
             // of a 128-byte buffer.
             d->SetStreamSource(0, d.vb.Get(), 16, 16);
             return d->DrawPrimitive(PrimitiveType::PointList, 0, 8);
         }},
    };
    for (const Case& c : cases)
    {
        // A fresh setup for each case, so one case's unbinding or ended scene does not leak into
        // the next.
        DrawSetup d;
        EXPECT_EQ(c.draw(d), Result::InvalidCall) << c.what;
        // A refused draw leaves no DrawRecord.
        EXPECT_TRUE(d.Log().Draws().empty()) << c.what;
    }
    DrawSetup ok;
    EXPECT_EQ(ok->DrawIndexedPrimitive(PrimitiveType::TriangleList, 2, 0, 8, 0, 2), Result::Ok)
        << "5 + 2 < 8";
    EXPECT_EQ(ok->DrawPrimitive(PrimitiveType::PointList, 0, 8), Result::Ok);
}

TEST(Draws, IndicesWrittenAfterADrawAreCheckedAgain)
{
    // Indices 0..5 from base vertex 2 reach vertex 7 of 8; each way of writing
    // 7 into index 4, which both drawn ranges hold, must make their draws refused.
    struct Case
    {
        const char* what;
        void (*write)(DrawSetup&);
    };
    const Case cases[] = {
        {"through a lock",
         [](DrawSetup& d)
         {
             void* data = nullptr;
             // Byte offset 8 is index 4, since each index is 2 bytes.
             ASSERT_EQ(d.ib->Lock(8, 2, &data, 0), Result::Ok);
             const uint16_t seven = 7;
             std::memcpy(data, &seven, 2);
             d.ib->Unlock();
         }},
        {"through the bytes", [](DrawSetup& d) { d.ib->Bytes()[8] = 7; }},
        {"through a lock still held",
         [](DrawSetup& d)
         {
             void* data = nullptr;
             // A draw made while the lock is held still succeeds, because at that point the
             // indices are still in bounds.
             ASSERT_EQ(d.ib->Lock(0, 0, &data, 0), Result::Ok);
             EXPECT_EQ(d->DrawIndexedPrimitive(PrimitiveType::TriangleList, 2, 0, 8, 0, 2), Result::Ok);
             static_cast<uint8_t*>(data)[8] = 7;
         }},
    };
    for (const Case& c : cases)
    {
        DrawSetup d;
        // Two overlapping ranges are drawn first, indices 0 to 5 and 3 to 5, so both remembered
        // ranges must be checked again after the write.
        ASSERT_EQ(d->DrawIndexedPrimitive(PrimitiveType::TriangleList, 2, 0, 8, 0, 2), Result::Ok) << c.what;
        ASSERT_EQ(d->DrawIndexedPrimitive(PrimitiveType::TriangleList, 2, 0, 8, 3, 1), Result::Ok) << c.what;
        c.write(d);
        // Base 2 plus the new index 7 reaches vertex 9, past the 8 vertices.
        EXPECT_EQ(d->DrawIndexedPrimitive(PrimitiveType::TriangleList, 2, 0, 8, 0, 2), Result::InvalidCall)
            << c.what;
        EXPECT_EQ(d->DrawIndexedPrimitive(PrimitiveType::TriangleList, 2, 0, 8, 3, 1), Result::InvalidCall)
            << c.what;
        // From base 0, index 7 is the last vertex, so the same indices are still in bounds.
        EXPECT_EQ(d->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 8, 0, 2), Result::Ok) << c.what;
    }
}

TEST(IndexRanges, LowestAndHighestOfEachRangeAsTheBytesStand)
{
    TestDevice d;
    Ref<IndexBuffer> wide;
    ASSERT_EQ(d->CreateIndexBuffer(4 * 4, 0, Format::Index32, Pool::Managed, wide), Result::Ok);
    // 0xFFFFFFFF counts like any other index in the lowest and highest results.
    const uint32_t indices[4] = {70000, 3, 0xFFFFFFFFu, 9};
    std::memcpy(wide->Bytes(), indices, sizeof indices);
    const struct
    {
        uint32_t first, count, lowest, highest;
    } cases[] = {{0, 4, 3, 0xFFFFFFFFu}, {0, 1, 70000, 70000}, {1, 1, 3, 3},
                 {1, 2, 3, 0xFFFFFFFFu}, {3, 1, 9, 9},         {0, 2, 3, 70000}};
    for (int pass = 0; pass < 2; ++pass) // the second from memory
        for (const auto& c : cases)
        {
            const IndexRange r = wide->RangeOf(c.first, c.count);
            EXPECT_EQ(r.lowest, c.lowest) << c.first << "+" << c.count;
            EXPECT_EQ(r.highest, c.highest) << c.first << "+" << c.count;
        }
    wide->Bytes()[4] = 1; // index 1 is now 1
    // The range of all four indices changes after the write, so its result is worked out again
    // rather than served from memory.
    EXPECT_EQ(wide->RangeOf(0, 4).lowest, 1u);
    EXPECT_EQ(wide->RangeOf(1, 1).highest, 1u);

    // More ranges than are remembered: the old ones give way, the answers stay right.
    Ref<IndexBuffer> many;
    // 3000 16-bit indices, each holding its own position.
    ASSERT_EQ(d->CreateIndexBuffer(3000 * 2, 0, Format::Index16, Pool::Managed, many), Result::Ok);
    for (uint16_t i = 0; i < 3000; ++i)
        std::memcpy(many->Bytes() + 2 * i, &i, 2);
    for (int pass = 0; pass < 2; ++pass)
        for (uint32_t i = 0; i + 2 <= 3000; ++i)
        {
            const IndexRange r = many->RangeOf(i, 2);
            ASSERT_EQ(r.lowest, i);
            ASSERT_EQ(r.highest, i + 1);
        }
}

TEST(Draws, InstancedStreamsAreCheckedByInstanceCount)
{
    DrawSetup d;
    // The added element reads stream 1, which holds one 16-byte record per instance.
    const VertexElement layout[] = {kPositionColour[0], {1, 0, uint8_t(DeclType::Float4), 0, 5, 1}, kDeclEnd};
    Ref<VertexDeclaration> decl;
    ASSERT_EQ(d->CreateVertexDeclaration(layout, decl), Result::Ok);
    d->SetVertexDeclaration(decl.Get());
    Ref<VertexBuffer> perInstance;
    ASSERT_EQ(d->CreateVertexBuffer(3 * 16, 0, Pool::Managed, perInstance), Result::Ok);
    d->SetStreamSource(1, perInstance.Get(), 0, 16);
    // Stream 1 moves on once per instance, while stream 0 is drawn 3 times, which the three
    // per-instance records cover.
    d->SetStreamSourceFreq(1, StreamSource::InstanceData | 1);
    d->SetStreamSourceFreq(0, StreamSource::IndexedData | 3);
    EXPECT_EQ(d->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 6, 0, 2), Result::Ok);
    // Four instances would read a fourth record past the 48-byte buffer.
    d->SetStreamSourceFreq(0, StreamSource::IndexedData | 4);
    EXPECT_EQ(d->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 6, 0, 2), Result::InvalidCall)
        << "four instances, three records";
}

TEST(Draws, FromUserMemoryKeepACopyAndUnbindStreamZero)
{
    DrawSetup d;
    struct V
    {
        float x, y, z;
        uint32_t colour;
    };
    const V vertices[3] = {{0, 0, 0, 0xFF0000FF}, {1, 0, 0, 0xFF00FF00}, {0, 1, 0, 0xFFFF0000}};
    ASSERT_EQ(d->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, vertices, sizeof(V)), Result::Ok);
    const DrawRecord& draw = d.Log().Draws().back();
    // The record keeps its own copy of the caller's vertex bytes, byte for byte, with the stride
    // given.
    ASSERT_EQ(draw.userVertices.size(), sizeof vertices);
    EXPECT_EQ(std::memcmp(draw.userVertices.data(), vertices, sizeof vertices), 0);
    EXPECT_EQ(draw.userStride, sizeof(V));
    Ref<VertexBuffer> stream0;
    d->GetStreamSource(0, stream0, nullptr, nullptr);
    // A user-memory draw leaves stream 0 unbound afterwards.
    EXPECT_FALSE(stream0);
    Ref<IndexBuffer> indices;
    d->GetIndices(indices);
    EXPECT_TRUE(indices) << "a non-indexed draw keeps the index buffer";

    const uint32_t idx[3] = {0, 2, 1};
    ASSERT_EQ(d->DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, 3, 1, idx, Format::Index32, vertices,
                                        sizeof(V)),
              Result::Ok);
    EXPECT_EQ(d.Log().Draws().back().userIndices.size(), sizeof idx);
    d->GetIndices(indices);
    // The indexed user-memory draw unbinds the index buffer as well.
    EXPECT_FALSE(indices);

    // Index 3 points past the three vertices the caller passed.
    const uint32_t beyond[3] = {0, 1, 3};
    EXPECT_EQ(d->DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, 3, 1, beyond, Format::Index32,
                                        vertices, sizeof(V)),
              Result::InvalidCall)
        << "an index past the caller's vertices";
    EXPECT_EQ(d->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, vertices, 8), Result::InvalidCall)
        << "stride shorter than the layout";
    EXPECT_EQ(d->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, nullptr, 16), Result::InvalidCall);
}

TEST(Draws, MixedDeviceInSoftwareModeNeedsSoftwareBuffers)
{
    // In hardware mode the mixed device draws from the managed buffers; once switched to software,
    // it refuses them.
    DrawSetup d(CapsProfile::FixedFunction, CreateFlags::MixedVertexProcessing);
    EXPECT_EQ(d->DrawPrimitive(PrimitiveType::TriangleList, 0, 1), Result::Ok);
    d->SetSoftwareVertexProcessing(true);
    EXPECT_EQ(d->DrawPrimitive(PrimitiveType::TriangleList, 0, 1), Result::InvalidCall);
    Ref<VertexBuffer> cpu;
    // A system-memory buffer with software processing usage is accepted in software mode.
    ASSERT_EQ(d->CreateVertexBuffer(8 * 16, Usage::SoftwareProcessing, Pool::SystemMem, cpu), Result::Ok);
    d->SetStreamSource(0, cpu.Get(), 0, 16);
    EXPECT_EQ(d->DrawPrimitive(PrimitiveType::TriangleList, 0, 1), Result::Ok);
    EXPECT_EQ(d->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 8, 0, 1), Result::InvalidCall)
        << "the index buffer too";
}

TEST(Draws, NothingIsDrawnOnALostDeviceButTheCallSucceeds)
{
    DrawSetup d;
    // On a lost device the draw still returns Ok and is logged as a call, but no DrawRecord is
    // made.
    d->SimulateDeviceLost();
    EXPECT_EQ(d->DrawPrimitive(PrimitiveType::TriangleList, 0, 1), Result::Ok);
    EXPECT_TRUE(d.Log().Draws().empty());
    EXPECT_EQ(d.Log().Count(Call::DrawPrimitive), 1u);
}

TEST(Draws, LogCanBeSwitchedOffWhileTotalsKeepCounting)
{
    DrawSetup d;
    // With the log cleared and switched off, no calls or draws are recorded, but Total still
    // counts the draw.
    d.Log().Clear();
    d.Log().SetEnabled(false);
    d->DrawPrimitive(PrimitiveType::TriangleList, 0, 1);
    d->SetRenderState(RenderState::ZEnable, 0);
    EXPECT_TRUE(d.Log().Calls().empty());
    EXPECT_TRUE(d.Log().Draws().empty());
    EXPECT_EQ(d.Log().Total(Call::DrawPrimitive), 1u);
    EXPECT_STREQ(CallName(Call::DrawIndexedPrimitiveUP), "DrawIndexedPrimitiveUP");
}
