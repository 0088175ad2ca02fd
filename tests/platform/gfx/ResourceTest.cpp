/*
 * Exercises resource creation on the CPU raster device through TestDevice. Each creation kind
 * succeeds and reports injected failures. Invalid or over-budget requests come back with the
 * expected result. Mip levels carry the right sizes and pitches, locks point into a level's bytes,
 * and reference counts keep levels, bindings and resources alive as long as they should. Each test
 * builds its own devices, so injected failures and bindings never carry over from one test to the
 * next.
 */
#include "TestDevice.h"
#include "platform/gfxcpu/CpuFactory.h"

#include "platform/gfx/FormatInfo.h"

#include <functional>

using namespace gfx;
using gfxtest::kPositionColour;
using gfxtest::Program;
using gfxtest::TestDevice;

namespace
{

// One creation of each kind, answering the result and whether an object came back.
struct Creation
{
    CreateKind kind;
    // Returns the call's result and whether the out reference was filled. The object itself is
    // dropped when the lambda returns, which is why the first test can expect no live objects at
    // its end.
    std::function<std::pair<Result, bool>(Device&)> create;
};

// Pairs a result with the truth of the out reference, so both can be compared in one EXPECT_EQ
// against a pair such as {Result::Ok, true}.
template <class T> std::pair<Result, bool> Made(Result r, const Ref<T>& p)
{
    return {r, bool(p)};
}

// Builds a fresh list with one creation for each kind listed, using sizes, formats and pools that
// the first test expects the default ShaderModel3 device to accept.
std::vector<Creation> EveryKind()
{
    return {
        {CreateKind::Texture,
         [](Device& d)
         {
             Ref<Texture> t;
             // Zero levels asks for the full mip chain; 64x64 lies on DXT1's 4x4 block grid.
             return Made(d.CreateTexture(64, 64, 0, 0, Format::DXT1, Pool::Managed, t), t);
         }},
        {CreateKind::CubeTexture,
         [](Device& d)
         {
             Ref<CubeTexture> t;
             return Made(d.CreateCubeTexture(32, 1, 0, Format::A8R8G8B8, Pool::Managed, t), t);
         }},
        {CreateKind::VolumeTexture,
         [](Device& d)
         {
             Ref<VolumeTexture> t;
             return Made(d.CreateVolumeTexture(8, 8, 8, 1, 0, Format::A8R8G8B8, Pool::Managed, t), t);
         }},
        {CreateKind::RenderTarget,
         [](Device& d)
         {
             Ref<Surface> s;
             return Made(d.CreateRenderTarget(32, 32, Format::A8R8G8B8, MultisampleType::None, 0, false, s),
                         s);
         }},
        {CreateKind::DepthStencil,
         [](Device& d)
         {
             Ref<Surface> s;
             return Made(
                 d.CreateDepthStencilSurface(32, 32, Format::D24S8, MultisampleType::None, 0, true, s), s);
         }},
        {CreateKind::OffscreenSurface,
         [](Device& d)
         {
             Ref<Surface> s;
             return Made(d.CreateOffscreenPlainSurface(32, 32, Format::A8R8G8B8, Pool::SystemMem, s), s);
         }},
        {CreateKind::VertexBuffer,
         [](Device& d)
         {
             Ref<VertexBuffer> b;
             return Made(d.CreateVertexBuffer(1024, Usage::WriteOnly, Pool::Managed, b), b);
         }},
        {CreateKind::IndexBuffer,
         [](Device& d)
         {
             Ref<IndexBuffer> b;
             return Made(d.CreateIndexBuffer(600, Usage::WriteOnly, Format::Index16, Pool::Managed, b), b);
         }},
        {CreateKind::VertexDeclaration,
         [](Device& d)
         {
             Ref<VertexDeclaration> v;
             return Made(d.CreateVertexDeclaration(kPositionColour, v), v);
         }},
        {CreateKind::VertexShader,
         [](Device& d)
         {
             Ref<VertexShader> s;
             return Made(d.CreateVertexShader(Program(ShaderStage::Vertex, "vs_3_0"), s), s);
         }},
        {CreateKind::PixelShader,
         [](Device& d)
         {
             Ref<PixelShader> s;
             return Made(d.CreatePixelShader(Program(ShaderStage::Pixel, "ps_2_0"), s), s);
         }},
        {CreateKind::Query,
         [](Device& d)
         {
             Ref<Query> q;
             // CreateQuery takes a pointer to the reference, unlike the other creation calls.
             return Made(d.CreateQuery(QueryType::Occlusion, &q), q);
         }},
    };
}

} // namespace

TEST(Resources, EveryKindIsCreatedAndItsInjectedFailureIsReported)
{
    TestDevice d;
    for (const Creation& c : EveryKind())
    {
        SCOPED_TRACE(CreateKindName(c.kind));
        // A clean creation comes first, so any later failure can only come from the injection.
        EXPECT_EQ(c.create(*d.device), std::make_pair(Result::Ok, true));
        const Result injected[] = {Result::OutOfVideoMemory, Result::OutOfMemory, Result::Fail};
        for (Result r : injected)
        {
            d->Failures().FailCreate(c.kind, r);
            // The injected error must come back unchanged from the creation call, with no object.
            EXPECT_EQ(c.create(*d.device), std::make_pair(r, false));
        }
        // Twice in a row, as callers that evict and retry see it.
        d->Failures().FailCreate(c.kind, Result::OutOfVideoMemory, 2);
        // The count of 2 is used up exactly: two calls fail, and the third succeeds and hands out
        // an object.
        EXPECT_EQ(c.create(*d.device).first, Result::OutOfVideoMemory);
        EXPECT_EQ(c.create(*d.device).first, Result::OutOfVideoMemory);
        EXPECT_EQ(c.create(*d.device), std::make_pair(Result::Ok, true));
    }
    // Nothing is left alive because each lambda's Ref is released when the lambda returns.
    EXPECT_EQ(d->LiveObjects(), 0) << "every object above was released";
    // The recorder must have logged the texture creations made above.
    EXPECT_GT(d.Log().Count(Call::CreateTexture), 0u);
}

TEST(Resources, CreationRefusesWhatTheDeviceCannotDo)
{
    TestDevice d;
    Ref<Texture> t;
    Ref<CubeTexture> cube;
    Ref<VolumeTexture> vol;
    Ref<Surface> s;
    // Each refused call changes one argument of an otherwise accepted call: here a width of 8192,
    // then a width of zero.
    EXPECT_EQ(d->CreateTexture(8192, 8, 1, 0, Format::A8R8G8B8, Pool::Managed, t), Result::InvalidCall);
    EXPECT_EQ(d->CreateTexture(0, 8, 1, 0, Format::A8R8G8B8, Pool::Managed, t), Result::InvalidCall);
    // An 8x8 chain has four levels (8, 4, 2, 1), so asking for five is one too many.
    EXPECT_EQ(d->CreateTexture(8, 8, 5, 0, Format::A8R8G8B8, Pool::Managed, t), Result::InvalidCall)
        << "more levels than the chain has";
    EXPECT_EQ(d->CreateTexture(8, 8, 1, 0, Format::R8G8B8, Pool::Managed, t), Result::InvalidCall);
    // Render-target usage and dynamic usage are both refused in the managed pool.
    EXPECT_EQ(d->CreateTexture(8, 8, 1, Usage::RenderTarget, Format::A8R8G8B8, Pool::Managed, t),
              Result::InvalidCall);
    EXPECT_EQ(d->CreateTexture(8, 8, 1, Usage::Dynamic, Format::A8R8G8B8, Pool::Managed, t),
              Result::InvalidCall);
    EXPECT_EQ(d->CreateVolumeTexture(1024, 8, 8, 1, 0, Format::A8R8G8B8, Pool::Managed, vol),
              Result::InvalidCall);
    EXPECT_EQ(d->CreateRenderTarget(32, 32, Format::A8R8G8B8, Samples(4), 0, true, s), Result::InvalidCall)
        << "multisampled targets cannot be lockable";
    EXPECT_EQ(d->CreateRenderTarget(32, 32, Format::A8R8G8B8, MultisampleType::NonMaskable, 4, false, s),
              Result::InvalidCall)
        << "quality beyond the offered levels";
    // Offscreen plain surfaces are refused in the managed pool, while EveryKind shows the
    // SystemMem pool is accepted.
    EXPECT_EQ(d->CreateOffscreenPlainSurface(8, 8, Format::A8R8G8B8, Pool::Managed, s), Result::InvalidCall);
    // Every refused call above left its out reference empty.
    EXPECT_FALSE(t || cube || vol || s);

    // Automatic mip maps show one level.
    ASSERT_EQ(d->CreateTexture(64, 64, 0, Usage::AutoGenMipmap | Usage::RenderTarget, Format::A8R8G8B8,
                               Pool::Default, t),
              Result::Ok);
    // A 64x64 chain would have seven levels, but with AutoGenMipmap only one is reported.
    EXPECT_EQ(t->GetLevelCount(), 1u);

    // Lower profiles: power-of-two sizes, conditional non-power-of-two, no cube mip maps without the cap.
    TestDevice ff(CapsProfile::FixedFunction);
    // 100 is not a power of two, and this profile accepts it only with a single level.
    EXPECT_EQ(ff->CreateTexture(100, 64, 2, 0, Format::A8R8G8B8, Pool::Managed, t), Result::InvalidCall);
    EXPECT_EQ(ff->CreateTexture(100, 64, 1, 0, Format::A8R8G8B8, Pool::Managed, t), Result::Ok);
    // This profile refuses volume textures even at 8x8x8 with one level, which the default device
    // accepts.
    EXPECT_EQ(ff->CreateVolumeTexture(8, 8, 8, 1, 0, Format::A8R8G8B8, Pool::Managed, vol),
              Result::InvalidCall);

    Ref<Factory> f = raster::CreateFactory(CapsProfile::FixedFunction);
    // The caps are edited on the factory's adapter before CreateDevice, so the new device sees the
    // adapter without the MipCubeMap bit.
    f->Adapters()[0].caps.textureCaps &= ~TextureCaps::MipCubeMap;
    Ref<Device> noMipCubes;
    PresentParameters p = gfxtest::Windowed();
    ASSERT_EQ(
        f->CreateDevice(0, DeviceType::Hal, nullptr, CreateFlags::HardwareVertexProcessing, p, noMipCubes),
        Result::Ok);
    // Zero levels asks for a mip chain and is refused; one level is accepted.
    EXPECT_EQ(noMipCubes->CreateCubeTexture(16, 0, 0, Format::A8R8G8B8, Pool::Managed, cube),
              Result::InvalidCall);
    EXPECT_EQ(noMipCubes->CreateCubeTexture(16, 1, 0, Format::A8R8G8B8, Pool::Managed, cube), Result::Ok);
}

TEST(Resources, BudgetsGiveOutOfMemoryResults)
{
    Ref<Factory> f = raster::CreateFactory();
    // Both budgets are 1 MiB. A 1024x1024 A8R8G8B8 surface needs 1024*1024*4 bytes, 4 MiB, so it
    // overflows either one.
    f->Adapters()[0].videoMemoryBytes = 1 << 20;
    f->Adapters()[0].systemMemoryBytes = 1 << 20;
    Ref<Device> d;
    PresentParameters p = gfxtest::Windowed(16, 16, false);
    ASSERT_EQ(f->CreateDevice(0, DeviceType::Hal, nullptr, CreateFlags::HardwareVertexProcessing, p, d),
              Result::Ok);
    Ref<Surface> rt;
    EXPECT_EQ(d->CreateRenderTarget(1024, 1024, Format::A8R8G8B8, MultisampleType::None, 0, false, rt),
              Result::OutOfVideoMemory);
    Ref<Texture> t;
    // The render target fails against video memory, while the managed texture fails against system
    // memory.
    EXPECT_EQ(d->CreateTexture(1024, 1024, 1, 0, Format::A8R8G8B8, Pool::Managed, t), Result::OutOfMemory);
    // 256x256x4 is 256 KiB, which fits; afterwards the reported available texture memory must be
    // below the 1 MiB budget.
    EXPECT_EQ(d->CreateTexture(256, 256, 1, 0, Format::A8R8G8B8, Pool::Managed, t), Result::Ok);
    EXPECT_LT(d->GetAvailableTextureMem(), 1u << 20);
}

TEST(Resources, LevelsHaveTheirSizesAndBlockPitches)
{
    TestDevice d;
    struct Case
    {
        Format format;
        uint32_t width, height, level;
        uint32_t levelWidth, levelHeight;
        int32_t pitch;
    };
    // Pitch is bytes per row of pixels, or per row of 4x4 blocks for DXT and ATI formats. DXT1 at
    // 64 wide is 16 blocks of 8 bytes, 128. DXT5 level 3 of 128x32 is 16x4, one row of 4 blocks of
    // 16 bytes, 64. A8 level 1 of 6x6 has a 3-byte row, yet the expected pitch is 4.
    const Case cases[] = {
        {Format::A8R8G8B8, 64, 32, 0, 64, 32, 256},
        {Format::A8R8G8B8, 64, 32, 6, 1, 1, 4},
        {Format::R5G6B5, 6, 6, 0, 6, 6, 12},
        {Format::A8, 6, 6, 1, 3, 3, 4},
        {Format::DXT1, 64, 64, 0, 64, 64, 128},
        {Format::DXT1, 64, 64, 5, 2, 2, 8}, // levels below 4x4 still take a whole block
        {Format::DXT3, 128, 32, 0, 128, 32, 512},
        {Format::DXT5, 128, 32, 3, 16, 4, 64},
        {Format::ATI1, 32, 32, 0, 32, 32, 64},
        {Format::ATI2, 32, 32, 1, 16, 16, 64},
        {Format::A16B16G16R16F, 8, 8, 0, 8, 8, 64},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(uint32_t(c.format));
        Ref<Texture> t;
        ASSERT_EQ(d->CreateTexture(c.width, c.height, 0, 0, c.format, Pool::Managed, t), Result::Ok);
        // Zero levels were asked for, so the texture must hold the full chain that FullMipCount
        // gives.
        EXPECT_EQ(t->GetLevelCount(), FullMipCount(c.width, c.height));
        SurfaceDesc desc;
        ASSERT_EQ(t->GetLevelDesc(c.level, desc), Result::Ok);
        EXPECT_EQ(desc.width, c.levelWidth);
        EXPECT_EQ(desc.height, c.levelHeight);
        EXPECT_EQ(desc.format, c.format);
        LockedRect lr;
        ASSERT_EQ(t->LockRect(c.level, lr, nullptr, 0), Result::Ok);
        EXPECT_EQ(lr.pitch, c.pitch);
        Surface* level = t->Level(c.level);
        // A lock of the whole level points at the level's first byte.
        EXPECT_EQ(lr.bits, level->Bytes());
        // The level's storage must be exactly pitch times RowCount for the level height, with
        // nothing after the last row.
        EXPECT_EQ(level->ByteSize(), size_t(c.pitch) * RowCount(c.format, c.levelHeight));
        EXPECT_EQ(t->UnlockRect(c.level), Result::Ok);
    }
}

TEST(Resources, LockedRectanglesPointIntoTheLevel)
{
    TestDevice d;
    Ref<Texture> t;
    ASSERT_EQ(d->CreateTexture(64, 64, 1, 0, Format::DXT5, Pool::Managed, t), Result::Ok);
    LockedRect lr;
    // Rect is left, top, right, bottom in pixels. A DXT5 row of 64 pixels is 16 blocks of 16
    // bytes, 256, so left 8 and top 4 fall in block column 2 and block row 1, 256 + 32 bytes in.
    Rect blocks{8, 4, 16, 12};
    ASSERT_EQ(t->LockRect(0, lr, &blocks, 0), Result::Ok);
    EXPECT_EQ(lr.bits - t->Level(0)->Bytes(), 1 * 256 + 2 * 16) << "block row 1, block column 2";
    // A second lock on a level that is already locked fails and clears the pointer.
    EXPECT_EQ(t->LockRect(0, lr, nullptr, 0), Result::InvalidCall) << "already locked";
    EXPECT_EQ(lr.bits, nullptr);
    t->UnlockRect(0);
    // Unlocking a level that is not locked fails as well.
    EXPECT_EQ(t->UnlockRect(0), Result::InvalidCall);

    // Each is refused: a left edge of 2 that is off the 4-pixel block grid, a right edge of 65
    // past the 64-pixel level, and a rectangle of zero width.
    const Rect offGrid{2, 0, 8, 4};
    const Rect outside{0, 0, 65, 4};
    const Rect empty{4, 4, 4, 8};
    for (const Rect& r : {offGrid, outside, empty})
        EXPECT_EQ(t->LockRect(0, lr, &r, 0), Result::InvalidCall);

    Ref<Texture> argb;
    ASSERT_EQ(d->CreateTexture(16, 16, 1, 0, Format::A8R8G8B8, Pool::SystemMem, argb), Result::Ok);
    Rect px{3, 2, 5, 4};
    ASSERT_EQ(argb->LockRect(0, lr, &px, LockFlags::ReadOnly), Result::Ok);
    // At 16 pixels of 4 bytes the pitch is 64, so pixel (3, 2) starts 2*64 + 3*4 = 140 bytes in.
    EXPECT_EQ(lr.bits - argb->Level(0)->Bytes(), 2 * 64 + 3 * 4);
    EXPECT_EQ(lr.pitch, 64);

    Ref<CubeTexture> cube;
    ASSERT_EQ(d->CreateCubeTexture(16, 0, 0, Format::A8R8G8B8, Pool::Managed, cube), Result::Ok);
    // A 16 cube with zero levels has sizes 16, 8, 4, 2 and 1: five levels.
    EXPECT_EQ(cube->GetLevelCount(), 5u);
    ASSERT_EQ(cube->LockRect(CubeFace::NegativeZ, 2, lr, nullptr, 0), Result::Ok);
    // Level 2 is 4 pixels of 4 bytes, so its pitch is 16.
    EXPECT_EQ(lr.pitch, 16);
    EXPECT_EQ(lr.bits, cube->Level(CubeFace::NegativeZ, 2)->Bytes());
    // Each face has its own level surfaces.
    EXPECT_NE(cube->Level(CubeFace::NegativeZ, 2), cube->Level(CubeFace::PositiveZ, 2));
    // A face value of 6 is refused.
    EXPECT_EQ(cube->LockRect(CubeFace(6), 0, lr, nullptr, 0), Result::InvalidCall);

    Ref<VolumeTexture> vol;
    ASSERT_EQ(d->CreateVolumeTexture(8, 4, 4, 0, 0, Format::A8R8G8B8, Pool::Managed, vol), Result::Ok);
    LockedBox box;
    // Box is left, top, right, bottom, front, back. At 8 pixels of 4 bytes the row pitch is 32 and
    // a 4-row slice is 128, so front 2, top 1, left 1 starts 2*128 + 32 + 4 = 292 bytes in.
    Box b{1, 1, 3, 2, 2, 3};
    ASSERT_EQ(vol->LockBox(0, box, &b, 0), Result::Ok);
    EXPECT_EQ(box.rowPitch, 32);
    EXPECT_EQ(box.slicePitch, 128);
    EXPECT_EQ(box.bits - vol->Level(0)->Bytes(), 2 * 128 + 1 * 32 + 1 * 4);
    VolumeDesc vd;
    // Level 2 of 8x4x4 halves twice to 2x1x1, with the depth held at 1.
    ASSERT_EQ(vol->GetLevelDesc(2, vd), Result::Ok);
    EXPECT_EQ(vd.width, 2u);
    EXPECT_EQ(vd.depth, 1u);
}

TEST(Resources, OnlyCpuAccessibleSurfacesLock)
{
    TestDevice d;
    struct Case
    {
        const char* what;
        std::function<Ref<Surface>(Device&)> make;
        bool lockable;
    };
    // Makes one 8x8 texture and hands out level 0. If creation failed, the reference comes back
    // empty and ASSERT_TRUE in the loop catches it.
    auto level = [](Device& dev, uint32_t usage, Pool pool, Format format)
    {
        Ref<Texture> t;
        EXPECT_EQ(dev.CreateTexture(8, 8, 1, usage, format, pool, t), Result::Ok);
        Ref<Surface> s;
        if (t) t->GetSurfaceLevel(0, s);
        return s;
    };
    // lockable says whether LockRect must succeed. Target, depth and back-buffer surfaces refuse
    // it unless created lockable or in a lockable format.
    const Case cases[] = {
        {"managed texture", [&](Device& v) { return level(v, 0, Pool::Managed, Format::A8R8G8B8); }, true},
        {"dynamic texture",
         [&](Device& v) { return level(v, Usage::Dynamic, Pool::Default, Format::A8R8G8B8); }, true},
        {"render texture",
         [&](Device& v) { return level(v, Usage::RenderTarget, Pool::Default, Format::A8R8G8B8); }, false},
        {"depth texture",
         [&](Device& v) { return level(v, Usage::DepthStencil, Pool::Default, Format::INTZ); }, false},
        {"lockable target",
         [](Device& v)
         {
             Ref<Surface> s;
             v.CreateRenderTarget(8, 8, Format::A8R8G8B8, MultisampleType::None, 0, true, s);
             return s;
         },
         true},
        {"plain target",
         [](Device& v)
         {
             Ref<Surface> s;
             v.CreateRenderTarget(8, 8, Format::A8R8G8B8, MultisampleType::None, 0, false, s);
             return s;
         },
         false},
        {"depth surface",
         [](Device& v)
         {
             Ref<Surface> s;
             v.CreateDepthStencilSurface(8, 8, Format::D24S8, MultisampleType::None, 0, false, s);
             return s;
         },
         false},
        {"lockable depth surface",
         [](Device& v)
         {
             Ref<Surface> s;
             v.CreateDepthStencilSurface(8, 8, Format::D16Lockable, MultisampleType::None, 0, false, s);
             return s;
         },
         true},
        {"system-memory surface",
         [](Device& v)
         {
             Ref<Surface> s;
             v.CreateOffscreenPlainSurface(8, 8, Format::A8R8G8B8, Pool::SystemMem, s);
             return s;
         },
         true},
        {"back buffer",
         [](Device& v)
         {
             Ref<Surface> s;
             v.GetBackBuffer(0, 0, s);
             return s;
         },
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Ref<Surface> s = c.make(*d.device);
        ASSERT_TRUE(s);
        LockedRect lr;
        EXPECT_EQ(s->LockRect(lr, nullptr, 0), c.lockable ? Result::Ok : Result::InvalidCall);
        // A refused lock must leave bits null, and only a successful lock is unlocked.
        EXPECT_EQ(lr.bits != nullptr, c.lockable);
        if (c.lockable) s->UnlockRect();
    }
}

TEST(Resources, ReferenceCountsOfLevelsAndBindings)
{
    TestDevice d;
    Ref<Texture> t;
    ASSERT_EQ(d->CreateTexture(16, 16, 2, 0, Format::A8R8G8B8, Pool::Managed, t), Result::Ok);
    EXPECT_EQ(t->RefCount(), 1u);
    Ref<Surface> level;
    ASSERT_EQ(t->GetSurfaceLevel(1, level), Result::Ok);
    // GetSurfaceLevel(1) adds a reference to the texture. The failed call for level 2 then empties
    // level, which releases level 1 and brings the count back to 1.
    EXPECT_EQ(t->RefCount(), 2u) << "a level counts on its texture";
    EXPECT_EQ(level->Container(), t.Get());
    EXPECT_EQ(t->GetSurfaceLevel(2, level), Result::InvalidCall);
    EXPECT_FALSE(level);
    EXPECT_EQ(t->RefCount(), 1u);

    // A level keeps the whole texture alive after the texture's handle is gone.
    t->GetSurfaceLevel(0, level);
    // The raw pointer is kept only to read the count after the handle has been reset.
    Texture* raw = t.Get();
    t.Reset();
    // The only remaining reference is the one held through level 0.
    EXPECT_EQ(raw->RefCount(), 1u);
    LockedRect lr;
    EXPECT_EQ(level->LockRect(lr, nullptr, 0), Result::Ok);
    level->UnlockRect();
    level.Reset();
    // Dropping the last level frees the texture along with it.
    EXPECT_EQ(d->LiveObjects(), 0);

    // The device holds what is bound; a Get hands out one more reference.
    Ref<Surface> backBuffer;
    d->GetRenderTarget(0, backBuffer);
    // held already includes the device's own reference to its bound target.
    const uint32_t held = backBuffer->RefCount();
    {
        Ref<Surface> again;
        d->GetRenderTarget(0, again);
        EXPECT_EQ(backBuffer->RefCount(), held + 1);
    }
    EXPECT_EQ(backBuffer->RefCount(), held) << "released at once";

    ASSERT_EQ(d->CreateTexture(16, 16, 1, 0, Format::A8R8G8B8, Pool::Managed, t), Result::Ok);
    // Binding the texture to stage 3 takes a reference.
    d->SetTexture(3, t.Get());
    EXPECT_EQ(t->RefCount(), 2u);
    t.Reset();
    EXPECT_EQ(d->LiveObjects(), 1) << "the binding keeps it";
    d->SetTexture(3, nullptr);
    EXPECT_EQ(d->LiveObjects(), 0);
}

TEST(Resources, ObjectsMayOutliveTheirDevice)
{
    Ref<Texture> t;
    Ref<VertexBuffer> vb;
    {
        // The device and its bindings are destroyed at the end of this block, while t and vb still
        // hold their resources.
        TestDevice d;
        ASSERT_EQ(d->CreateTexture(16, 16, 1, 0, Format::A8R8G8B8, Pool::Managed, t), Result::Ok);
        ASSERT_EQ(d->CreateVertexBuffer(64, 0, Pool::Managed, vb), Result::Ok);
        d->SetTexture(0, t.Get());
        d->SetStreamSource(0, vb.Get(), 0, 16);
    }
    LockedRect lr;
    // Locks still work on resources whose device is gone.
    EXPECT_EQ(t->LockRect(0, lr, nullptr, 0), Result::Ok);
    t->UnlockRect(0);
    void* data = nullptr;
    EXPECT_EQ(vb->Lock(0, 0, &data, 0), Result::Ok);
    vb->Unlock();
}

TEST(Resources, ProgramsMustSuitTheDevice)
{
    TestDevice sm2(CapsProfile::ShaderModel2);
    Ref<VertexShader> vs;
    Ref<PixelShader> ps;
    // The ShaderModel2 profile refuses a 3.0 pixel target but accepts 1.4, and the shader reports
    // major version 1.
    EXPECT_EQ(sm2->CreatePixelShader(Program(ShaderStage::Pixel, "ps_3_0"), ps), Result::InvalidCall);
    EXPECT_EQ(sm2->CreatePixelShader(Program(ShaderStage::Pixel, "ps_1_4"), ps), Result::Ok);
    EXPECT_EQ(ps->Target().major, 1u);
    EXPECT_EQ(sm2->CreateVertexShader(Program(ShaderStage::Pixel, "vs_2_0"), vs), Result::InvalidCall)
        << "stage and code disagree";
    EXPECT_EQ(sm2->CreateVertexShader(Program(ShaderStage::Vertex, "ps_2_0"), vs), Result::InvalidCall);
    // vs_2_x and ps_2_b go beyond 2.0 and are refused on this profile.
    EXPECT_EQ(sm2->CreateVertexShader(Program(ShaderStage::Vertex, "vs_2_x"), vs), Result::InvalidCall);
    EXPECT_EQ(sm2->CreatePixelShader(Program(ShaderStage::Pixel, "ps_2_b"), ps), Result::InvalidCall)
        << "beyond 2.0";
    TestDevice sm3;
    // Target names are matched without regard to case, so the ShaderModel3 device accepts PS_2_B.
    EXPECT_EQ(sm3->CreatePixelShader(Program(ShaderStage::Pixel, "PS_2_B"), ps), Result::Ok);
    EXPECT_EQ(sm2->CreateVertexShader(nullptr, vs), Result::InvalidCall);

    // Without vertex shaders in hardware, software processing runs any vertex model.
    TestDevice mixed(CapsProfile::FixedFunction, CreateFlags::MixedVertexProcessing);
    // With mixed processing on FixedFunction, vertex shaders of any model run in software and get
    // kSoftwareVertexShaderConstants constants. Pixel shaders are refused and get no constants.
    EXPECT_EQ(mixed->CreateVertexShader(Program(ShaderStage::Vertex, "vs_3_0"), vs), Result::Ok);
    EXPECT_EQ(mixed->CreatePixelShader(Program(ShaderStage::Pixel, "ps_1_1"), ps), Result::InvalidCall);
    EXPECT_EQ(mixed->VertexConstantCount(), kSoftwareVertexShaderConstants);
    EXPECT_EQ(mixed->PixelConstantCount(), 0u);
}

TEST(Resources, VertexDeclarations)
{
    TestDevice d;
    Ref<VertexDeclaration> decl;
    ASSERT_EQ(d->CreateVertexDeclaration(kPositionColour, decl), Result::Ok);
    EXPECT_EQ(decl->Elements().size(), 2u);
    // A 12-byte Float3 at offset 0 followed by a 4-byte colour at 12 gives a minimum stride of 16.
    EXPECT_EQ(decl->MinStride(0), 16u);
    uint32_t count = 0;
    VertexElement out[3];
    ASSERT_EQ(decl->GetDeclaration(out, &count), Result::Ok);
    // Elements() leaves out the terminator, but GetDeclaration copies it as well: 2 elements, a
    // count of 3.
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(out[2], kDeclEnd);

    const VertexElement duplicate[] = {kPositionColour[0], kPositionColour[0], kDeclEnd};
    const VertexElement badType[] = {{0, 0, 18, 0, 0, 0}, kDeclEnd};
    const VertexElement badStream[] = {{16, 0, 0, 0, 0, 0}, kDeclEnd};
    // kMaxDeclElements elements with distinct usage indices, so none is a duplicate, but no
    // kDeclEnd falls within the limit.
    std::vector<VertexElement> unterminated(kMaxDeclElements, VertexElement{0, 0, 0, 0, 5, 0});
    for (uint32_t i = 0; i < kMaxDeclElements; ++i)
        unterminated[i].usageIndex = uint8_t(i);
    for (const VertexElement* list :
         std::vector<const VertexElement*>{duplicate, badType, badStream, unterminated.data()})
    {
        // Each bad list must be refused and must empty decl, which still holds the declaration
        // from above on the first turn.
        EXPECT_EQ(d->CreateVertexDeclaration(list, decl), Result::InvalidCall);
        EXPECT_FALSE(decl);
    }
    const VertexElement none[] = {kDeclEnd};
    // A list holding only the terminator is a valid empty declaration.
    EXPECT_EQ(d->CreateVertexDeclaration(none, decl), Result::Ok);
}
