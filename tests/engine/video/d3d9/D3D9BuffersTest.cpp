/*
 * Checks how the D3D9 video layer turns engine buffer and vertex-format requests into device
 * objects, using the DeviceTest fixture's recording device. Each test creates buffers or formats
 * through `video`. It then reads back either the wrapper's device buffer or the calls the recorder
 * logged, so every expected value follows from the arguments passed here. The recorder is cleared
 * before any step whose calls are counted. device().Failures() makes the next create calls fail,
 * which drives the retry and refusal paths.
 */
#include "engine/video/d3d9/D3D9IndexBuffer.h"
#include "engine/video/d3d9/D3D9VertexBuffer.h"
#include "engine/video/d3d9/D3D9VertexFormat.h"
#include "tests/engine/video/d3d9/D3D9TestObjects.h"
#include "tests/support/krConsoleTestSink.h"

#include <cstring>
#include <memory>

namespace
{

using gfx::Call;
using gfx::Pool;
namespace Usage = gfx::Usage;

// Adds nothing to DeviceTest; it only gives this file's tests their own suite name.
class BuffersTest : public DeviceTest
{
};

TEST_F(BuffersTest, TheFlagsChooseUsageAndPool)
{
    struct Case
    {
        bool dynamic, hardware;
        uint32_t usage;
        Pool pool;
    };
    // The two flags act independently: dynamic adds Dynamic and moves a hardware buffer from
    // Managed to Default, while both software cases land in SystemMem with SoftwareProcessing.
    const Case cases[] = {
        {false, true, Usage::WriteOnly, Pool::Managed},
        {true, true, Usage::WriteOnly | Usage::Dynamic, Pool::Default},
        {false, false, Usage::WriteOnly | Usage::SoftwareProcessing, Pool::SystemMem},
        {true, false, Usage::WriteOnly | Usage::Dynamic | Usage::SoftwareProcessing, Pool::SystemMem},
    };
    for (const Case& c : cases)
    {
        // 16-byte vertices times 8 gives the 128-byte length checked below; the index buffer holds
        // 6 indices over 8 vertices.
        std::unique_ptr<krVertexBuffer> vertices(video.CreateVertexBuffer(16, 8, c.dynamic, c.hardware));
        std::unique_ptr<krIndexBuffer> indices(video.CreateIndexBuffer(6, 8, c.dynamic, c.hardware));
        // Both wrappers' device buffers are viewed through the common gfx::Buffer base so one loop
        // can check them alike.
        for (const gfx::Buffer* buffer :
             {static_cast<const gfx::Buffer*>(
                  static_cast<D3D9VertexBuffer*>(vertices.get())->GetDeviceBuffer()),
              static_cast<const gfx::Buffer*>(
                  static_cast<D3D9IndexBuffer*>(indices.get())->GetDeviceBuffer())})
        {
            ASSERT_NE(buffer, nullptr);
            // The streamed flags identify the failing case in the message.
            EXPECT_EQ(buffer->GetUsage(), c.usage) << c.dynamic << c.hardware;
            EXPECT_EQ(buffer->GetPool(), c.pool) << c.dynamic << c.hardware;
        }
        EXPECT_EQ(static_cast<D3D9VertexBuffer*>(vertices.get())->GetDeviceBuffer()->Length(), 128u);
    }
    // Each iteration's unique_ptrs destroy their buffers, so by here the video's registries must
    // have dropped those entries.
    EXPECT_TRUE(video.VertexBuffers.empty()) << "dead buffers leave the lists";
    EXPECT_TRUE(video.IndexBuffers.empty());
}

TEST_F(BuffersTest, TheVertexCountChoosesTheIndexSize)
{
    // 65536 vertices need indices 0..65535, the last count that fits in 16 bits; 65537 needs 32.
    for (int32_t vertexCount : {1, 65536, 65537})
    {
        std::unique_ptr<krIndexBuffer> indices(video.CreateIndexBuffer(10, vertexCount, false, true));
        const bool sixteen = vertexCount <= 65536;
        EXPECT_EQ(indices->Is16Bit(), sixteen) << vertexCount;
        const gfx::IndexBuffer* storage = static_cast<D3D9IndexBuffer*>(indices.get())->GetDeviceBuffer();
        EXPECT_EQ(storage->IndexFormat(), sixteen ? gfx::Format::Index16 : gfx::Format::Index32);
        // Ten indices at 2 bytes give 20; at 4 bytes they give 40.
        EXPECT_EQ(storage->Length(), sixteen ? 20u : 40u);
    }
}

TEST_F(BuffersTest, SixteenBitIndicesAreStagedAsThirtyTwoBitValues)
{
    // 100 vertices keeps this buffer 16-bit, yet Index() hands out 32-bit slots that Unlock
    // narrows into the device bytes.
    std::unique_ptr<krIndexBuffer> indices(video.CreateIndexBuffer(8, 100, false, true));
    ASSERT_NE(indices->Lock({0, 8}, 0), nullptr);
    *indices->Index(0) = 70000;
    *indices->Index(1) = 7;
    *indices->Index(3) = 9;
    indices->Unlock();
    EXPECT_FALSE(indices->IsLocked());
    const uint8_t* bytes = static_cast<D3D9IndexBuffer*>(indices.get())->GetDeviceBuffer()->Bytes();
    uint16_t stored[4];
    std::memcpy(stored, bytes, sizeof stored);
    // Worked: 70000 - 65536 = 4464, so the value is cut rather than clamped to 65535.
    EXPECT_EQ(stored[0], 4464) << "70,000 keeps its low 16 bits";
    EXPECT_EQ(stored[1], 7);
    EXPECT_EQ(stored[3], 9);

    // Read back with the read flag, from a range that starts later.
    ASSERT_NE(indices->Lock({2, 2}, krLockRead), nullptr);
    // Index is relative to the locked range: Index(1) of a lock starting at 2 is element 3, which
    // was written as 9 above.
    EXPECT_EQ(*indices->Index(1), 9u);
    indices->Unlock();

    // 70000 vertices forces 32-bit indices, so the staged value reaches storage whole.
    std::unique_ptr<krIndexBuffer> wide(video.CreateIndexBuffer(4, 70000, false, true));
    ASSERT_NE(wide->Lock({0, 4}, 0), nullptr);
    *wide->Index(2) = 70000;
    EXPECT_EQ(*wide->Index(2), 70000u);
    wide->Unlock();
}

TEST_F(BuffersTest, LocksTranslateTheirFlagsAndRanges)
{
    // A dynamic buffer with a 12-byte stride and 10 vertices; lock ranges are counted in vertices
    // and turned into byte offsets for the device.
    std::unique_ptr<krVertexBuffer> vertices(video.CreateVertexBuffer(12, 10, true, true));
    struct Case
    {
        int32_t flags;
        uint32_t device;
    };
    // When both engine flags are set, only Discard reaches the device.
    for (const Case c : {Case{0, 0u}, Case{krLockDiscard, gfx::LockFlags::Discard},
                         Case{krLockNoOverwrite, gfx::LockFlags::NoOverwrite},
                         Case{krLockDiscard | krLockNoOverwrite, gfx::LockFlags::Discard}})
    {
        device().GetRecorder().Clear();
        auto* first = static_cast<uint8_t*>(vertices->Lock({2, 3}, c.flags));
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(vertices->IsLocked());
        // Vertex(i) is relative to the lock's first vertex, one 12-byte stride further per index.
        EXPECT_EQ(vertices->Vertex(1), first + 12);
        vertices->Unlock();
        const std::vector<gfx::CallRecord> locks = RecordedCalls(video, {Call::LockBuffer});
        ASSERT_EQ(locks.size(), 1u);
        // Lock {2,3} at 12 bytes a vertex gives offset 2*12 = 24 and size 3*12 = 36.
        EXPECT_EQ(locks[0].args[0], 24u);
        EXPECT_EQ(locks[0].args[1], 36u);
        EXPECT_EQ(locks[0].args[2], c.device);
    }
    // A negative start, or a range ending past the 10th vertex (9 + 3 = 12), returns null without
    // locking.
    EXPECT_EQ(vertices->Lock({-1, 3}, 0), nullptr);
    EXPECT_EQ(vertices->Lock({9, 3}, 0), nullptr) << "past the end";
}

TEST_F(BuffersTest, SetFrequencyMakesTheStreamWord)
{
    // A new buffer starts with frequency word 1, which is plain per-vertex data.
    std::unique_ptr<krVertexBuffer> buffer(video.CreateVertexBuffer(16, 4, false, true));
    auto& vertices = static_cast<D3D9VertexBuffer&>(*buffer);
    EXPECT_EQ(vertices.Frequency, 1u);
    // Mode 2 sets the top bit and keeps the value 5 in the low bits.
    buffer->SetFrequency(2, 5);
    EXPECT_EQ(vertices.Frequency, 0x80000005u);
    buffer->SetFrequency(7, 9);
    EXPECT_EQ(vertices.Frequency, 0x80000005u) << "unknown modes change nothing";
    // Mode 1 sets the next bit instead (0x40000000 | 3); mode 0 resets the word to 1 whatever
    // value is passed.
    buffer->SetFrequency(1, 3);
    EXPECT_EQ(vertices.Frequency, 0x40000003u);
    buffer->SetFrequency(0, 3);
    EXPECT_EQ(vertices.Frequency, 1u);
}

TEST_F(BuffersTest, EqualElementListsShareOneDeclaration)
{
    ConsoleCapture console(3);
    const std::vector<krVertexElement> layout = {
        {0, 0, 2, 0, 0, 0}, {0, 12, 2, 0, 3, 0}, {0, 24, 1, 0, 5, 0}};
    const size_t before = video.VertexDeclarations.size(); // the line format's
    std::unique_ptr<krVertexFormat> a(video.CreateVertexFormat(layout));
    std::unique_ptr<krVertexFormat> b(video.CreateVertexFormat(layout));
    std::vector<krVertexElement> other = layout;
    // Changing only the usage index of the last element is enough to make the lists unequal.
    other[2].usageIndex = 1;
    std::unique_ptr<krVertexFormat> c(video.CreateVertexFormat(other));

    auto* shared = static_cast<D3D9VertexFormat*>(a.get())->Declaration;
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(static_cast<D3D9VertexFormat*>(b.get())->Declaration, shared);
    EXPECT_NE(static_cast<D3D9VertexFormat*>(c.get())->Declaration, shared);
    // a and b hold the one shared record, so its count is 2; c has its own record, hence two
    // device creations.
    EXPECT_EQ(shared->RefCount, 2);
    EXPECT_EQ(Count(Call::CreateVertexDeclaration), 2u);
    EXPECT_EQ(console.Count(u"D3D9Video: VertexFormat created"), 2);

    // BuildElementArray appends the gfx::kDeclEnd terminator after the three elements.
    const std::vector<gfx::VertexElement> array = shared->BuildElementArray();
    ASSERT_EQ(array.size(), 4u);
    EXPECT_EQ(array[3], gfx::kDeclEnd);
    EXPECT_EQ(array[3].stream, 0xFF);
    EXPECT_EQ(array[3].type, 17);

    // Records are counted by the formats that use them and leave VertexDeclarations only when the
    // last holder is released.
    a.reset();
    EXPECT_EQ(video.VertexDeclarations.size(), before + 2) << "the record stays while a format holds it";
    b.reset();
    EXPECT_EQ(video.VertexDeclarations.size(), before + 1);

    // Two empty lists match too.
    std::unique_ptr<krVertexFormat> empty(video.CreateVertexFormat({}));
    std::unique_ptr<krVertexFormat> again(video.CreateVertexFormat({}));
    EXPECT_EQ(static_cast<D3D9VertexFormat*>(again.get())->Declaration,
              static_cast<D3D9VertexFormat*>(empty.get())->Declaration);

    // A refused declaration leaves a record without one; binding it binds none.
    std::unique_ptr<krVertexFormat> twice(
        video.CreateVertexFormat({{0, 0, 2, 0, 0, 0}, {0, 12, 2, 0, 0, 0}}));
    // Both elements share usage and usage index, so the device refuses the declaration, yet the
    // format still gets a record whose device declaration is null.
    EXPECT_EQ(static_cast<D3D9VertexFormat*>(twice.get())->Declaration->Declaration, nullptr);
    EXPECT_EQ(console.Count(u"D3D9Video: Failed creating vertexformat"), 1);
    // Binding c first means the second bind must actively clear the device declaration, not just
    // leave it unset.
    video.SetVertexFormat(c.get());
    video.SetVertexFormat(twice.get());
    gfx::Ref<gfx::VertexDeclaration> bound;
    device().GetVertexDeclaration(bound);
    EXPECT_EQ(bound.Get(), nullptr);
}

TEST_F(BuffersTest, ARefusedBufferIsTriedOnceMoreThenLeftWithoutStorage)
{
    ConsoleCapture console;
    // One failure: the first attempt fails, managed resources are evicted, and the retry succeeds
    // without any log line.
    device().Failures().FailCreate(gfx::CreateKind::VertexBuffer, gfx::Result::OutOfVideoMemory, 1);
    std::unique_ptr<krVertexBuffer> retried(video.CreateVertexBuffer(16, 4, false, true));
    EXPECT_NE(static_cast<D3D9VertexBuffer*>(retried.get())->GetDeviceBuffer(), nullptr);
    EXPECT_EQ(Count(Call::EvictManagedResources), 1u);
    EXPECT_EQ(console.Count(u"Failed creating"), 0);

    // Two failures exhaust the single retry, so the buffer exists without device storage and logs
    // once.
    device().Failures().FailCreate(gfx::CreateKind::IndexBuffer, gfx::Result::OutOfVideoMemory, 2);
    std::unique_ptr<krIndexBuffer> refused(video.CreateIndexBuffer(6, 4, false, true));
    EXPECT_EQ(static_cast<D3D9IndexBuffer*>(refused.get())->GetDeviceBuffer(), nullptr);
    EXPECT_EQ(console.Count(u"Failed creating IndexBuffer"), 1);
    EXPECT_EQ(refused->Lock({0, 6}, 0), nullptr);
    EXPECT_EQ(video.IndexBuffers.size(), 1u) << "still listed";

    // Sizes the graphics layer cannot hold are refused the same way.
    std::unique_ptr<krVertexBuffer> huge(video.CreateVertexBuffer(1 << 20, 1 << 20, false, true));
    // 2^20 vertices of 2^20 bytes is 2^40 bytes, more than a 32-bit length holds, and it takes the
    // same logged refusal path.
    EXPECT_EQ(static_cast<D3D9VertexBuffer*>(huge.get())->GetDeviceBuffer(), nullptr);
    EXPECT_EQ(console.Count(u"Failed creating VertexBuffer"), 1);
}

TEST_F(BuffersTest, BoundBuffersMoveToSystemMemoryWithTheirBytes)
{
    ConsoleCapture console;
    // Non-dynamic hardware buffers start in Managed, as the first test shows, so both have to
    // move.
    std::unique_ptr<krVertexBuffer> vertices(video.CreateVertexBuffer(4, 2, false, true));
    std::unique_ptr<krIndexBuffer> indices(video.CreateIndexBuffer(2, 2, false, true));
    const uint32_t values[2] = {0x11223344, 0x55667788};
    std::memcpy(vertices->Lock({0, 2}, 0), values, 8);
    vertices->Unlock();
    // Binding both buffers makes them part of what MakeBoundBuffersSoftware converts.
    video.SetInstanceStreams(0, vertices.get());
    video.SetIndexBuffer(indices.get());
    auto& store = static_cast<D3D9VertexBuffer&>(*vertices).Store;
    const gfx::VertexBuffer* before = store.Storage.Get();
    // Cleared so the counts below see only the conversion's calls.
    device().GetRecorder().Clear();

    video.MakeBoundBuffersSoftware();
    // The storage is replaced by a new SystemMem buffer with SoftwareProcessing that holds a copy
    // of the old bytes.
    EXPECT_NE(store.Storage.Get(), before);
    EXPECT_EQ(store.Pool, Pool::SystemMem);
    EXPECT_EQ(store.Storage->GetPool(), Pool::SystemMem);
    EXPECT_TRUE(store.Storage->GetUsage() & Usage::SoftwareProcessing);
    EXPECT_EQ(std::memcmp(store.Storage->Bytes(), values, 8), 0);
    EXPECT_EQ(static_cast<D3D9IndexBuffer&>(*indices).Store.Pool, Pool::SystemMem);
    // Bound again: the device holds the new storage.
    EXPECT_EQ(Count(Call::SetStreamSource), 1u);
    EXPECT_EQ(Count(Call::SetIndices), 1u);
    gfx::Ref<gfx::VertexBuffer> bound;
    device().GetStreamSource(0, bound, nullptr, nullptr);
    EXPECT_EQ(bound.Get(), store.Storage.Get());

    // Already in software: nothing more happens; a refused clone keeps the old storage.
    video.MakeBoundBuffersSoftware();
    // The only CreateVertexBuffer since the clear is the clone from the first conversion; the
    // second pass found nothing left to move.
    EXPECT_EQ(Count(Call::CreateVertexBuffer), 1u);
    std::unique_ptr<krVertexBuffer> other(video.CreateVertexBuffer(4, 2, false, true));
    video.SetInstanceStreams(1, other.get());
    const gfx::VertexBuffer* kept = static_cast<D3D9VertexBuffer&>(*other).GetDeviceBuffer();
    // The new buffer on stream 1 is still in Managed, so the next conversion tries to clone it,
    // and that clone fails.
    device().Failures().FailCreate(gfx::CreateKind::VertexBuffer, gfx::Result::OutOfVideoMemory, 1);
    video.MakeBoundBuffersSoftware();
    EXPECT_EQ(static_cast<D3D9VertexBuffer&>(*other).GetDeviceBuffer(), kept);
    EXPECT_EQ(console.Count(u"Failed cloning VertexBuffer"), 1);
}

} // namespace
