/*
 * Tests the device calls that move pixels without drawing: Clear, ColorFill, StretchRect,
 * GetRenderTargetData, Present and front-buffer reads, and the cursor calls. Most tests use
 * TestDevice. Two build a device from raster::CreateFactory with a CopyingBackend that counts
 * BeforeAccess calls for each surface. These check that Present and StretchRect ask for surface
 * bytes no more often than the tests allow. The helpers read and write 4-byte pixels by row pitch.
 */
#include "TestDevice.h"
#include "platform/gfxcpu/CpuFactory.h"

#include "platform/gfx/DrawBackend.h"
#include "platform/gfx/SurfaceOps.h"

#include <cstring>
#include <map>

using namespace gfx;
using gfxtest::TestDevice;
using gfxtest::Windowed;

namespace
{

// This assumes a 4-byte format and coordinates inside the surface. Rows are found by Pitch rather
// than width × 4, and the size_t casts keep y × pitch from overflowing 32 bits.
uint32_t Pixel32(const Surface& s, uint32_t x, uint32_t y)
{
    uint32_t v;
    std::memcpy(&v, s.Bytes() + size_t(y) * s.Pitch() + size_t(x) * 4, 4);
    return v;
}

void SetPixel32(Surface& s, uint32_t x, uint32_t y, uint32_t v)
{
    std::memcpy(s.Bytes() + size_t(y) * s.Pitch() + size_t(x) * 4, &v, 4);
}

// On failure EXPECT records the error and a null Ref comes back for the caller to check.
Ref<Surface> Target(Device& d, uint32_t w, uint32_t h, Format f = Format::A8R8G8B8)
{
    Ref<Surface> s;
    EXPECT_EQ(d.CreateRenderTarget(w, h, f, MultisampleType::None, 0, false, s), Result::Ok);
    return s;
}

// SystemMem surfaces are the kind GetRenderTargetData and GetFrontBufferData write into.
Ref<Surface> SystemSurface(Device& d, uint32_t w, uint32_t h, Format f = Format::A8R8G8B8)
{
    Ref<Surface> s;
    EXPECT_EQ(d.CreateOffscreenPlainSurface(w, h, f, Pool::SystemMem, s), Result::Ok);
    return s;
}

} // namespace

// Rectangles of every width past two blocks of sixteen words, at an odd
// column: each fills its own pixels and no others.
TEST(Copies, ClearFillsRectanglesOfEveryWidthExactly)
{
    TestDevice d;
    Ref<Surface> bb;
    d->GetRenderTarget(0, bb);
    ASSERT_GE(bb->Width(), 44u);
    // Each pass first clears the whole target black, so the previous width cannot leak into the
    // check. For example, w = 37 fills columns 3..39, and columns 40..43 must stay black.
    for (int32_t w = 1; w <= 37; ++w)
    {
        ASSERT_EQ(d->Clear(0, nullptr, ClearFlags::Target, 0xFF000000u, 1.0f, 0), Result::Ok);
        const Rect r{3, 1, 3 + w, 3};
        ASSERT_EQ(d->Clear(1, &r, ClearFlags::Target, 0xFF123456u, 1.0f, 0), Result::Ok);
        for (uint32_t y = 0; y < 4; ++y)
            for (uint32_t x = 0; x < 44; ++x)
                ASSERT_EQ(Pixel32(*bb, x, y),
                          y >= 1 && y < 3 && x >= 3 && x < uint32_t(3 + w) ? 0xFF123456u : 0xFF000000u)
                    << w << " wide, at " << x << ", " << y;
    }
}

TEST(Copies, ClearWritesTheViewportOfEveryTargetAndTheDepthBuffer)
{
    TestDevice d;
    Ref<Surface> second = Target(*d.device, 64, 32, Format::R5G6B5);
    d->SetRenderTarget(1, second.Get());
    // The viewport at (8, 4), 16 wide and 8 high, covers columns 8..23 and rows 4..11.
    d->SetViewport({8, 4, 16, 8, 0, 1});
    ASSERT_EQ(d->Clear(0, nullptr, ClearFlags::Target | ClearFlags::ZBuffer | ClearFlags::Stencil, 0xFFFF7F00,
                       1.0f, 0x42),
              Result::Ok);
    Ref<Surface> bb, ds;
    d->GetRenderTarget(0, bb);
    d->GetDepthStencilSurface(ds);
    EXPECT_EQ(Pixel32(*bb, 8, 4), 0xFFFF7F00u);
    EXPECT_EQ(Pixel32(*bb, 23, 11), 0xFFFF7F00u);
    EXPECT_EQ(Pixel32(*bb, 24, 11), 0u) << "outside the viewport";
    EXPECT_EQ(Pixel32(*bb, 8, 3), 0u);
    uint16_t rgb565;
    std::memcpy(&rgb565, second->Bytes() + 4 * second->Pitch() + 8 * 2, 2);
    // 0xFF7F00 in R5G6B5 packs red 31 << 11 = 0xF800 and green 31 << 5 = 0x03E0, giving 0xFBE0.
    EXPECT_EQ(rgb565, 0xFBE0);
    // Depth 1.0 fills the upper 24 bits and stencil 0x42 fills the low byte.
    EXPECT_EQ(Pixel32(*ds, 8, 4), 0xFFFFFF42u);

    // Rectangles are cut by the viewport; stencil alone keeps the depth.
    const Rect rects[2] = {{0, 0, 10, 5}, {22, 10, 40, 20}};
    // {0,0,10,5} clips to columns 8..9 of row 4, and {22,10,40,20} clips to columns 22..23 of rows
    // 10..11. The depth bits keep 0xFFFFFF and only the stencil becomes 7.
    ASSERT_EQ(d->Clear(2, rects, ClearFlags::Target | ClearFlags::Stencil, 0xFF0000FF, 0.0f, 7), Result::Ok);
    EXPECT_EQ(Pixel32(*bb, 9, 4), 0xFF0000FFu);
    EXPECT_EQ(Pixel32(*bb, 10, 4), 0xFFFF7F00u);
    EXPECT_EQ(Pixel32(*bb, 23, 11), 0xFF0000FFu);
    EXPECT_EQ(Pixel32(*bb, 0, 0), 0u);
    EXPECT_EQ(Pixel32(*ds, 9, 4), 0xFFFFFF07u);

    // The refused cases are no clear flags, a count of 1 with no rectangles, and depth 1.5 outside
    // 0..1.
    EXPECT_EQ(d->Clear(0, nullptr, 0, 0, 0, 0), Result::InvalidCall);
    EXPECT_EQ(d->Clear(1, nullptr, ClearFlags::Target, 0, 0, 0), Result::InvalidCall);
    EXPECT_EQ(d->Clear(0, nullptr, ClearFlags::ZBuffer, 0, 1.5f, 0), Result::InvalidCall);

    // Stencil needs a buffer that has one, and depth needs a buffer at all.
    Ref<Surface> d16;
    ASSERT_EQ(d->CreateDepthStencilSurface(64, 32, Format::D16, MultisampleType::None, 0, false, d16),
              Result::Ok);
    d->SetDepthStencilSurface(d16.Get());
    // D16 has no stencil bits, so clearing the stencil is refused while clearing depth is allowed.
    EXPECT_EQ(d->Clear(0, nullptr, ClearFlags::Stencil, 0, 0, 0), Result::InvalidCall);
    EXPECT_EQ(d->Clear(0, nullptr, ClearFlags::ZBuffer, 0, 0.5f, 0), Result::Ok);
    d->SetDepthStencilSurface(nullptr);
    EXPECT_EQ(d->Clear(0, nullptr, ClearFlags::ZBuffer, 0, 0.5f, 0), Result::InvalidCall);
}

TEST(Copies, ColorFillOnlyInTheDefaultPool)
{
    TestDevice d;
    Ref<Surface> rt = Target(*d.device, 8, 8);
    const Rect r{2, 2, 4, 3};
    // The rectangle {2,2,4,3} fills only columns 2..3 of row 2, so (4, 2) stays zero.
    ASSERT_EQ(d->ColorFill(rt.Get(), &r, 0x80112233), Result::Ok);
    EXPECT_EQ(Pixel32(*rt, 3, 2), 0x80112233u);
    EXPECT_EQ(Pixel32(*rt, 4, 2), 0u);
    const Rect outside{6, 6, 9, 9};
    EXPECT_EQ(d->ColorFill(rt.Get(), &outside, 0), Result::InvalidCall);

    Ref<Texture> managed;
    ASSERT_EQ(d->CreateTexture(8, 8, 1, 0, Format::A8R8G8B8, Pool::Managed, managed), Result::Ok);
    // The refused fill into the Managed level must also leave its bytes untouched.
    EXPECT_EQ(d->ColorFill(managed->Level(0), nullptr, 0xFFFFFFFF), Result::InvalidCall);
    EXPECT_EQ(Pixel32(*managed->Level(0), 0, 0), 0u);
    Ref<Texture> dynamic;
    ASSERT_EQ(d->CreateTexture(8, 8, 1, Usage::Dynamic, Format::A8R8G8B8, Pool::Default, dynamic),
              Result::Ok);
    EXPECT_EQ(d->ColorFill(dynamic->Level(0), nullptr, 0xFFFFFFFF), Result::Ok);
    EXPECT_EQ(Pixel32(*dynamic->Level(0), 7, 7), 0xFFFFFFFFu);
    Ref<Texture> compressed;
    ASSERT_EQ(d->CreateTexture(8, 8, 1, Usage::Dynamic, Format::DXT1, Pool::Default, compressed), Result::Ok);
    // DXT1 is a compressed format, so ColorFill refuses it even in the Default pool.
    EXPECT_EQ(d->ColorFill(compressed->Level(0), nullptr, 0xFFFFFFFF), Result::InvalidCall);
}

TEST(Copies, StretchRectMovesAndScalesBytes)
{
    TestDevice d;
    Ref<Surface> src = Target(*d.device, 4, 4);
    // The red channel steps by 60 along x and green by 60 along y, so each pixel can be told
    // apart.
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            SetPixel32(*src, x, y, MakeArgb(255, x * 60, y * 60, 0));

    // Same size and format: bytes as they are, into a level of a render texture.
    Ref<Texture> tex;
    ASSERT_EQ(d->CreateTexture(4, 4, 1, Usage::RenderTarget, Format::A8R8G8B8, Pool::Default, tex),
              Result::Ok);
    ASSERT_EQ(d->StretchRect(src.Get(), nullptr, tex->Level(0), nullptr, TextureFilter::None), Result::Ok);
    EXPECT_EQ(std::memcmp(src->Bytes(), tex->Level(0)->Bytes(), src->ByteSize()), 0);

    // Point scaling picks the nearest source pixel.
    Ref<Surface> big = Target(*d.device, 8, 8);
    ASSERT_EQ(d->StretchRect(src.Get(), nullptr, big.Get(), nullptr, TextureFilter::Point), Result::Ok);
    // In the 4 → 8 point scale, destination (2, 5) maps to source (2 × 4/8, 5 × 4/8) = (1, 2.5),
    // which rounds down to (1, 2).
    EXPECT_EQ(Pixel32(*big, 7, 7), Pixel32(*src, 3, 3));
    EXPECT_EQ(Pixel32(*big, 2, 5), Pixel32(*src, 1, 2));

    // Linear halving averages each 2x2 block.
    Ref<Surface> small = Target(*d.device, 2, 2);
    ASSERT_EQ(d->StretchRect(src.Get(), nullptr, small.Get(), nullptr, TextureFilter::Linear), Result::Ok);
    // Block (0,0) averages reds 0, 60, 0, 60 and greens 0, 0, 60, 60 to 30 each. Block (1,1)
    // averages 120 and 180 to 150.
    EXPECT_EQ(Pixel32(*small, 0, 0), MakeArgb(255, 30, 30, 0));
    EXPECT_EQ(Pixel32(*small, 1, 1), MakeArgb(255, 150, 150, 0));

    // Sub-rectangles and a format change.
    Ref<Surface> wide = Target(*d.device, 4, 4, Format::A16B16G16R16F);
    const Rect from{1, 1, 3, 3};
    const Rect to{0, 0, 2, 2};
    ASSERT_EQ(d->StretchRect(src.Get(), &from, wide.Get(), &to, TextureFilter::None), Result::Ok);
    uint16_t half[4];
    std::memcpy(half, wide->Bytes(), 8);
    // The fourth half of the first pixel is alpha, and 0x3C00 is 1.0 in half precision.
    EXPECT_EQ(half[3], 0x3C00) << "alpha 1.0";

    const Rect overlapping{0, 0, 2, 2};
    const Rect beyond{3, 3, 5, 5};
    // Source {0,0,2,2} and destination {1,1,3,3} on the same surface share pixel (1, 1).
    EXPECT_EQ(d->StretchRect(src.Get(), &overlapping, src.Get(), &from, TextureFilter::None),
              Result::InvalidCall);
    EXPECT_EQ(d->StretchRect(src.Get(), &beyond, big.Get(), nullptr, TextureFilter::None),
              Result::InvalidCall);
    Ref<Surface> sys = SystemSurface(*d.device, 4, 4);
    // StretchRect refuses SystemMem and Managed destinations.
    EXPECT_EQ(d->StretchRect(src.Get(), nullptr, sys.Get(), nullptr, TextureFilter::None),
              Result::InvalidCall);
    Ref<Texture> managed;
    ASSERT_EQ(d->CreateTexture(4, 4, 1, 0, Format::A8R8G8B8, Pool::Managed, managed), Result::Ok);
    EXPECT_EQ(d->StretchRect(src.Get(), nullptr, managed->Level(0), nullptr, TextureFilter::None),
              Result::InvalidCall);
}

TEST(Copies, DepthCopiesAreWholeAndOutsideScenes)
{
    TestDevice d;
    Ref<Surface> a, b;
    ASSERT_EQ(d->CreateDepthStencilSurface(64, 32, Format::D24S8, MultisampleType::None, 0, false, a),
              Result::Ok);
    ASSERT_EQ(d->CreateDepthStencilSurface(64, 32, Format::D24S8, MultisampleType::None, 0, false, b),
              Result::Ok);
    d->SetDepthStencilSurface(a.Get());
    d->Clear(0, nullptr, ClearFlags::ZBuffer, 0, 1.0f, 0);
    d->BeginScene();
    // Depth copies are refused between BeginScene and EndScene.
    EXPECT_EQ(d->StretchRect(a.Get(), nullptr, b.Get(), nullptr, TextureFilter::None), Result::InvalidCall);
    d->EndScene();
    ASSERT_EQ(d->StretchRect(a.Get(), nullptr, b.Get(), nullptr, TextureFilter::None), Result::Ok);
    // Depth 1.0 from the clear of a reaches the last pixel of b.
    EXPECT_EQ(Pixel32(*b, 63, 31), 0xFFFFFF00u);
    const Rect half{0, 0, 32, 32};
    // Depth copies must cover the whole surface, so a half rectangle is refused.
    EXPECT_EQ(d->StretchRect(a.Get(), &half, b.Get(), nullptr, TextureFilter::None), Result::InvalidCall);
}

TEST(Copies, RenderTargetReadBack)
{
    TestDevice d;
    Ref<Surface> rt = Target(*d.device, 8, 4);
    d->ColorFill(rt.Get(), nullptr, 0xFF123456);
    Ref<Surface> sys = SystemSurface(*d.device, 8, 4);
    ASSERT_EQ(d->GetRenderTargetData(rt.Get(), sys.Get()), Result::Ok);
    EXPECT_EQ(Pixel32(*sys, 7, 3), 0xFF123456u);

    Ref<Surface> otherSize = SystemSurface(*d.device, 8, 8);
    // The read-back destination must match the source size, and a multisampled source is refused.
    EXPECT_EQ(d->GetRenderTargetData(rt.Get(), otherSize.Get()), Result::InvalidCall);
    Ref<Surface> multisampled;
    ASSERT_EQ(d->CreateRenderTarget(8, 4, Format::A8R8G8B8, Samples(4), 0, false, multisampled), Result::Ok);
    EXPECT_EQ(d->GetRenderTargetData(multisampled.Get(), sys.Get()), Result::InvalidCall);
    d->SimulateDeviceLost();
    // After a simulated device loss, the read-back reports DeviceLost rather than InvalidCall.
    EXPECT_EQ(d->GetRenderTargetData(rt.Get(), sys.Get()), Result::DeviceLost);
}

TEST(Copies, PresentPutsTheBackBufferOnTheScreen)
{
    // This device has a 16 × 8 windowed back buffer, which lands at screen position (100, 50).
    TestDevice d(CapsProfile::ShaderModel3, CreateFlags::HardwareVertexProcessing, Windowed(16, 8));
    d->SetWindowOrigin(100, 50);
    d->Clear(0, nullptr, ClearFlags::Target, 0x00204060, 1.0f, 0);
    ASSERT_EQ(d->Present(), Result::Ok);
    // The clear colour has alpha 0, but the screen reads back with alpha 0xFF. (115, 57) is the
    // window's last pixel, and 116 is just outside it.
    EXPECT_EQ(d->FrontBufferPixel(100, 50), 0xFF204060u) << "the screen is opaque";
    EXPECT_EQ(d->FrontBufferPixel(115, 57), 0xFF204060u);
    EXPECT_EQ(d->FrontBufferPixel(116, 57), 0xFF000000u);

    DisplayMode mode;
    d->GetDisplayMode(0, mode);
    Ref<Surface> screen = SystemSurface(*d.device, mode.width, mode.height);
    ASSERT_EQ(d->GetFrontBufferData(0, screen.Get()), Result::Ok);
    EXPECT_EQ(Pixel32(*screen, 101, 51), 0xFF204060u);
    Ref<Surface> small = SystemSurface(*d.device, 16, 8);
    // GetFrontBufferData needs a destination the size of the whole screen.
    EXPECT_EQ(d->GetFrontBufferData(0, small.Get()), Result::InvalidCall) << "must be the screen's size";

    // A window partly off the screen is cut, not read or written outside.
    d->SetWindowOrigin(-8, int32_t(mode.height) - 4);
    EXPECT_EQ(d->Present(), Result::Ok);
    EXPECT_EQ(d->FrontBufferPixel(7, mode.height - 1), 0xFF204060u);
}

namespace
{
// A backend that draws nothing but makes the clears and copies it is given (in
// the bytes, as it holds them) and counts what it is asked to give back.
class CopyingBackend : public DrawBackend
{
public:
    // The backend holds a reference to the caller's map, so the map must outlive every backend the
    // factory makes.
    explicit CopyingBackend(std::map<const Surface*, int>& accesses) : accesses_(accesses) {}
    // Draw always declines.
    bool Draw(const raster::DrawCall&) override { return false; }
    bool ClearColor(Surface& target, const Rect& r, uint32_t argb) override
    {
        // The clear writes straight into RasterBytes with no clipping, so it depends on the
        // rectangle already lying inside the target.
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x)
                std::memcpy(target.RasterBytes() + size_t(y) * target.Pitch() + size_t(x) * 4, &argb, 4);
        return true;
    }
    bool ClearDepth(Surface&, const Rect&, bool, float, bool, uint32_t) override { return false; }
    bool Copy(const Surface& source, const Rect& sr, Surface& dest, const Rect& dr, TextureFilter) override
    {
        // The copy handles only same-size, same-format pairs and declines everything else. A
        // scaled or converting StretchRect therefore never completes here.
        if (sr.Width() != dr.Width() || sr.Height() != dr.Height() || source.GetFormat() != dest.GetFormat())
            return false;
        // Four bytes per pixel is assumed for every format it copies.
        const uint32_t bytes = 4;
        for (int32_t y = 0; y < sr.Height(); ++y)
            std::memcpy(dest.RasterBytes() + size_t(dr.top + y) * dest.Pitch() + size_t(dr.left) * bytes,
                        source.RasterBytes() + size_t(sr.top + y) * source.Pitch() + size_t(sr.left) * bytes,
                        size_t(sr.Width()) * bytes);
        return true;
    }
    // This count, keyed by surface address, is what the two tests below read.
    void BeforeAccess(const Surface& surface) override { ++accesses_[&surface]; }
    void Forget(const Surface&) override {}
    void Forget(const BaseTexture&) override {}
    void Forget(const Buffer&) override {}
    void OpenCounter(const std::shared_ptr<std::atomic<uint64_t>>&) override {}
    void CloseCounter(const std::shared_ptr<std::atomic<uint64_t>>&) override {}
    void SettleCounters() override {}
    uint64_t InsertFence() override { return 0; }
    // There is no real work, so every fence reports done.
    bool FenceDone(uint64_t, bool) override { return true; }
    void ForgetFence(uint64_t) override {}

private:
    std::map<const Surface*, int>& accesses_;
};

// A device of that size drawing through a CopyingBackend that counts into `accesses`.
Ref<Device> CopyingDevice(std::map<const Surface*, int>& accesses, uint32_t width, uint32_t height)
{
    Ref<Factory> factory = raster::CreateFactory();
    // The lambda captures a pointer to the map and ignores the window. Every backend the factory
    // makes counts into the same map.
    factory->SetBackendMaker([counts = &accesses](os::Window*)
                             { return std::make_unique<CopyingBackend>(*counts); });
    PresentParameters params = gfxtest::Windowed(width, height);
    Ref<Device> d;
    EXPECT_EQ(
        factory->CreateDevice(0, DeviceType::Hal, nullptr, CreateFlags::HardwareVertexProcessing, params, d),
        Result::Ok);
    return d;
}
} // namespace

// A present keeps the picture where the backend holds it and reads nothing
// back; the screen's pixels are made when they are asked for.
TEST(Copies, APresentReadsTheBackBufferOnlyWhenTheScreenIsAskedFor)
{
    std::map<const Surface*, int> accesses;
    Ref<Device> d = CopyingDevice(accesses, 16, 8);
    ASSERT_TRUE(d);
    d->SetWindowOrigin(0, 0);
    d->Clear(0, nullptr, ClearFlags::Target, 0x00204060, 1.0f, 0);
    Ref<Surface> back;
    d->GetBackBuffer(0, 0, back);
    // The counts are cleared after the setup so that only the presents are counted.
    accesses.clear();
    for (int frame = 0; frame < 5; ++frame)
        ASSERT_EQ(d->Present(), Result::Ok);
    EXPECT_EQ(accesses[back.Get()], 0) << "presents read no back buffer";
    // Reading a screen pixel shows the cleared colour as opaque, and the back buffer access count
    // still stays at zero.
    EXPECT_EQ(d->FrontBufferPixel(3, 3), 0xFF204060u);
    EXPECT_EQ(accesses[back.Get()], 0);
}

// A scaled copy between formats asks for each surface's bytes once, not once a pixel.
TEST(Copies, AStretchAsksForTheBytesOfEachSurfaceOnce)
{
    std::map<const Surface*, int> accesses;
    Ref<Device> d = CopyingDevice(accesses, 64, 64);
    ASSERT_TRUE(d);
    Ref<Surface> from = Target(*d, 32, 32, Format::A8R8G8B8);
    // The copy scales 32 → 64 and changes from A8R8G8B8 to X8R8G8B8, so CopyingBackend::Copy
    // declines it.
    Ref<Surface> to = Target(*d, 64, 64, Format::X8R8G8B8);
    accesses.clear();
    ASSERT_EQ(d->StretchRect(from.Get(), nullptr, to.Get(), nullptr, TextureFilter::Linear), Result::Ok);
    EXPECT_LE(accesses[from.Get()], 1);
    EXPECT_LE(accesses[to.Get()], 1);
}

TEST(Copies, CursorCallsAreRecorded)
{
    TestDevice d;
    // ShowCursor returns the previous visibility, so the first call returns false and the second
    // returns true.
    EXPECT_FALSE(d->ShowCursor(true));
    EXPECT_TRUE(d->ShowCursor(true));
    d->SetCursorPosition(110, 70, 1);
    EXPECT_EQ(d->Cursor().x, 110);
    EXPECT_EQ(d->Cursor().moveFlags, 1u);

    Ref<Surface> image = SystemSurface(*d.device, 32, 32);
    SetPixel32(*image, 1, 0, 0xFFABCDEF);
    ASSERT_EQ(d->SetCursorProperties(0, 0, image.Get()), Result::Ok);
    EXPECT_EQ(d->Cursor().width, 32u);
    EXPECT_EQ(d->Cursor().pixels[1], 0xFFABCDEFu);
    Ref<Surface> wrongFormat = SystemSurface(*d.device, 32, 32, Format::X8R8G8B8);
    // Cursor images must be A8R8G8B8 and non-null, and a hotspot x of 32 on a 32-wide image is
    // refused.
    EXPECT_EQ(d->SetCursorProperties(0, 0, wrongFormat.Get()), Result::InvalidCall);
    EXPECT_EQ(d->SetCursorProperties(32, 0, image.Get()), Result::InvalidCall);
    EXPECT_EQ(d->SetCursorProperties(0, 0, nullptr), Result::InvalidCall);
    EXPECT_EQ(d.Log().Count(Call::ShowCursor), 2u);
    // The log counts refused calls too: one accepted SetCursorProperties plus three refused ones
    // make four.
    EXPECT_EQ(d.Log().Count(Call::SetCursorProperties), 4u);
}
