/*
 * Tests vertex and index buffers created through gfxtest::TestDevice. The areas covered are lock
 * ranges and nesting, what Discard and NoOverwrite do for each pool and usage, and the checks made
 * at creation. The device also logs each call with its object id and arguments, and the tests
 * query that log through Log().
 */
#include "TestDevice.h"

#include <cstring>

using namespace gfx;
using gfxtest::TestDevice;

TEST(Buffers, LocksHandOutRealBytesAndAreLogged)
{
    TestDevice d;
    Ref<VertexBuffer> vb;
    ASSERT_EQ(d->CreateVertexBuffer(256, Usage::WriteOnly, Pool::Managed, vb), Result::Ok);
    EXPECT_EQ(vb->GetDesc().size, 256u);
    EXPECT_EQ(vb->GetDesc().type, ResourceType::VertexBuffer);
    void* data = nullptr;
    // Lock(offset, size, out, flags) returns the buffer's own bytes starting at the offset.
    ASSERT_EQ(vb->Lock(16, 32, &data, 0), Result::Ok);
    EXPECT_EQ(static_cast<uint8_t*>(data), vb->Bytes() + 16);
    std::memset(data, 0x5A, 32);
    // Nested locks are allowed and need as many unlocks.
    void* whole = nullptr;
    // A size of 0 locks the whole buffer. Each lock adds a level that needs its own Unlock, and
    // one unlock too many gives InvalidCall.
    ASSERT_EQ(vb->Lock(0, 0, &whole, 0), Result::Ok);
    EXPECT_EQ(whole, vb->Bytes());
    EXPECT_EQ(vb->Unlock(), Result::Ok);
    EXPECT_TRUE(vb->IsLocked());
    EXPECT_EQ(vb->Unlock(), Result::Ok);
    EXPECT_FALSE(vb->IsLocked());
    EXPECT_EQ(vb->Unlock(), Result::InvalidCall);
    EXPECT_EQ(vb->Bytes()[16], 0x5A);
    EXPECT_EQ(vb->Bytes()[48], 0);

    // 200 + 57 = 257 runs past the 256-byte buffer, so the lock is refused and the out pointer is
    // set to null.
    EXPECT_EQ(vb->Lock(200, 57, &data, 0), Result::InvalidCall);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(vb->Lock(257, 0, &data, 0), Result::InvalidCall);
    EXPECT_EQ(vb->Lock(0, 0, nullptr, 0), Result::InvalidCall);

    const auto& calls = d.Log().Calls();
    auto first = std::find_if(calls.begin(), calls.end(),
                              [](const CallRecord& c) { return c.call == Call::LockBuffer; });
    ASSERT_NE(first, calls.end());
    EXPECT_EQ(first->obj, vb->Id());
    // args[0] and args[1] record the offset and size. args[2] records the flags, as the Discard
    // count below relies on.
    EXPECT_EQ(first->args[0], 16u);
    EXPECT_EQ(first->args[1], 32u);
}

TEST(Buffers, DiscardDropsOldContentsOfDynamicBuffersOnly)
{
    TestDevice d;
    Ref<VertexBuffer> dynamic;
    ASSERT_EQ(d->CreateVertexBuffer(64, Usage::Dynamic | Usage::WriteOnly, Pool::Default, dynamic),
              Result::Ok);
    void* data = nullptr;
    ASSERT_EQ(dynamic->Lock(0, 16, &data, 0), Result::Ok);
    std::memset(data, 1, 16);
    dynamic->Unlock();

    // No-overwrite keeps what is there; discard does not.
    ASSERT_EQ(dynamic->Lock(16, 16, &data, LockFlags::NoOverwrite), Result::Ok);
    dynamic->Unlock();
    EXPECT_EQ(dynamic->Bytes()[0], 1);
    // Discard on a dynamic buffer fills all 64 bytes with kDiscardedByte, not just the 16 locked,
    // so bytes 0 and 63 both change.
    ASSERT_EQ(dynamic->Lock(0, 16, &data, LockFlags::Discard), Result::Ok);
    dynamic->Unlock();
    EXPECT_EQ(dynamic->Bytes()[0], kDiscardedByte);
    EXPECT_EQ(dynamic->Bytes()[63], kDiscardedByte);
    EXPECT_EQ(d.Log().CountIf([](const CallRecord& c)
                              { return c.call == Call::LockBuffer && c.args[2] == LockFlags::Discard; }),
              1u);

    Ref<IndexBuffer> managed;
    ASSERT_EQ(d->CreateIndexBuffer(64, 0, Format::Index32, Pool::Managed, managed), Result::Ok);
    // Index32 gives 4-byte indices.
    EXPECT_EQ(managed->IndexSize(), 4u);
    managed->Bytes()[0] = 7;
    ASSERT_EQ(managed->Lock(0, 0, &data, LockFlags::Discard), Result::Ok);
    managed->Unlock();
    EXPECT_EQ(managed->Bytes()[0], 7) << "discard means nothing on a static buffer";
}

TEST(Buffers, CreationRules)
{
    TestDevice d;
    Ref<VertexBuffer> vb;
    Ref<IndexBuffer> ib;
    // The refused cases are a size of 0, Dynamic in the Managed pool, RenderTarget usage on a
    // buffer, the Scratch pool, and a non-index format for an index buffer.
    EXPECT_EQ(d->CreateVertexBuffer(0, 0, Pool::Managed, vb), Result::InvalidCall);
    EXPECT_EQ(d->CreateVertexBuffer(64, Usage::Dynamic, Pool::Managed, vb), Result::InvalidCall);
    EXPECT_EQ(d->CreateVertexBuffer(64, Usage::RenderTarget, Pool::Default, vb), Result::InvalidCall);
    EXPECT_EQ(d->CreateVertexBuffer(64, 0, Pool::Scratch, vb), Result::InvalidCall);
    EXPECT_EQ(d->CreateIndexBuffer(64, 0, Format::A8R8G8B8, Pool::Managed, ib), Result::InvalidCall);
    EXPECT_EQ(d->CreateVertexBuffer(64, Usage::SoftwareProcessing | Usage::Dynamic, Pool::SystemMem, vb),
              Result::Ok);
    EXPECT_EQ(d->CreateIndexBuffer(64, Usage::WriteOnly, Format::Index16, Pool::Default, ib), Result::Ok);
    EXPECT_EQ(ib->IndexFormat(), Format::Index16);
    // Only the Index16 buffer sits in the Default pool. The successful vertex buffer is in
    // SystemMem, so the count is 1.
    EXPECT_EQ(d->LiveDefaultPoolObjects(), 1);
}
