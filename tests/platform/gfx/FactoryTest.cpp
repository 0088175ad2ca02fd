/*
 * Tests the software raster factory: adapter enumeration and identity, display modes, capability
 * profiles, format, multisample and depth checks, device creation, video-memory limits,
 * full-screen mode switches and injected failures. Each test builds its own factory, either with
 * raster::CreateFactory and an optional profile or with Factory::Create. Several tests edit the
 * adapter list returned by Adapters(), or the injector returned by Failures(), after the factory
 * exists. The later expectations show that queries and CreateDevice read that state on each call.
 * Windowed() from TestDevice.h supplies valid windowed present parameters, 64 pixels wide when
 * called without arguments.
 */
#include "TestDevice.h"
#include "platform/gfxcpu/CpuFactory.h"

using namespace gfx;
using gfxtest::Windowed;

TEST(Factory, AdaptersModesAndIdentity)
{
    // With no profile argument the factory uses its default profile, whose Reference caps report
    // pixel shader major version 3.
    Ref<Factory> f = raster::CreateFactory();
    ASSERT_EQ(f->GetAdapterCount(), 1u);
    AdapterIdentifier id;
    EXPECT_EQ(f->GetAdapterIdentifier(0, id), Result::Ok);
    EXPECT_FALSE(id.description.empty());
    // The factory has exactly one adapter at this point, so index 1 is out of range and answers
    // InvalidCall.
    EXPECT_EQ(f->GetAdapterIdentifier(1, id), Result::InvalidCall);

    // A second adapter, as a performance tool would add it.
    f->Adapters().push_back(MakeAdapter());
    // Adapters() gives mutable access to the adapter list, and the count and identifier below
    // reflect the pushed entry at once.
    f->Adapters()[1].identifier.description = "NVIDIA PerfHUD";
    EXPECT_EQ(f->GetAdapterCount(), 2u);
    EXPECT_EQ(f->GetAdapterIdentifier(1, id), Result::Ok);
    EXPECT_EQ(id.description, "NVIDIA PerfHUD");

    // Modes are counted per format. The loop checks that every index below the count succeeds and
    // reports that format, and index n, one past the end, fails.
    const uint32_t n = f->GetAdapterModeCount(0, Format::X8R8G8B8);
    ASSERT_GT(n, 0u);
    DisplayMode m;
    for (uint32_t i = 0; i < n; ++i)
    {
        ASSERT_EQ(f->EnumAdapterModes(0, Format::X8R8G8B8, i, m), Result::Ok);
        EXPECT_EQ(m.format, Format::X8R8G8B8);
    }
    EXPECT_EQ(f->EnumAdapterModes(0, Format::X8R8G8B8, n, m), Result::InvalidCall);
    // A format with no modes gives a count of zero rather than an error.
    EXPECT_EQ(f->GetAdapterModeCount(0, Format::A2R10G10B10), 0u);
}

TEST(Factory, CapabilityProfiles)
{
    // Expected caps for one profile. Shader versions compare as the encoded values from
    // VertexShaderVersion and PixelShaderVersion, and 0 stands for no shader support in the
    // fixed-function profiles.
    struct Case
    {
        CapsProfile profile;
        uint32_t vs, ps;
        bool hardwareTransform;
        uint32_t targets;
    };
    const Case cases[] = {
        {CapsProfile::ShaderModel3, VertexShaderVersion(3, 0), PixelShaderVersion(3, 0), true, 4},
        {CapsProfile::ShaderModel2, VertexShaderVersion(2, 0), PixelShaderVersion(2, 0), true, 4},
        {CapsProfile::ShaderModel14, VertexShaderVersion(1, 1), PixelShaderVersion(1, 4), true, 1},
        {CapsProfile::FixedFunction, 0, 0, true, 1},
        {CapsProfile::SoftwareVertex, 0, 0, false, 1},
    };
    for (const Case& c : cases)
    {
        Ref<Factory> f = raster::CreateFactory(c.profile);
        Caps caps;
        ASSERT_EQ(f->GetDeviceCaps(0, DeviceType::Hal, caps), Result::Ok);
        EXPECT_EQ(caps.vertexShaderVersion, c.vs);
        EXPECT_EQ(caps.pixelShaderVersion, c.ps);
        // The HwTransformAndLight bit is clear only for SoftwareVertex, and set for every other
        // profile in the table.
        EXPECT_EQ((caps.devCaps & DevCaps::HwTransformAndLight) != 0, c.hardwareTransform);
        // Four simultaneous render targets are reported for shader models 2 and 3, and one for
        // every other profile.
        EXPECT_EQ(caps.numSimultaneousRTs, c.targets);
    }
    Caps caps;
    Ref<Factory> f = raster::CreateFactory();
    // The Reference device type is answered and recorded in deviceType, while Software is refused
    // with InvalidCall.
    EXPECT_EQ(f->GetDeviceCaps(0, DeviceType::Reference, caps), Result::Ok);
    EXPECT_EQ(caps.deviceType, DeviceType::Reference);
    EXPECT_EQ(f->GetDeviceCaps(0, DeviceType::Software, caps), Result::InvalidCall);
    EXPECT_EQ(ShaderMajor(caps.pixelShaderVersion), 3u);
}

TEST(Factory, FormatChecksFollowTheProfileAndCanBeChanged)
{
    Ref<Factory> sm3 = raster::CreateFactory(CapsProfile::ShaderModel3);
    Ref<Factory> sm2 = raster::CreateFactory(CapsProfile::ShaderModel2);
    // check pins adapter 0, the Hal device and the X8R8G8B8 display format, so each expectation
    // varies only usage, resource type and format.
    auto check = [](Factory& f, uint32_t usage, ResourceType type, Format format)
    { return f.CheckDeviceFormat(0, DeviceType::Hal, Format::X8R8G8B8, usage, type, format); };
    // This asks for a render target that also supports blending after the pixel shader. For
    // A16B16G16R16F, sm3 grants it, while sm2 grants only the plain render target usage.
    const uint32_t blendTarget = Usage::RenderTarget | Usage::QueryPostPixelShaderBlending;

    EXPECT_EQ(check(*sm3, 0, ResourceType::Texture, Format::DXT1), Result::Ok);
    EXPECT_EQ(check(*sm3, 0, ResourceType::Texture, Format::R8G8B8), Result::NotAvailable);
    EXPECT_EQ(check(*sm3, blendTarget, ResourceType::Texture, Format::A16B16G16R16F), Result::Ok);
    EXPECT_EQ(check(*sm2, blendTarget, ResourceType::Texture, Format::A16B16G16R16F), Result::NotAvailable);
    EXPECT_EQ(check(*sm2, Usage::RenderTarget, ResourceType::Texture, Format::A16B16G16R16F), Result::Ok);
    // INTZ depth textures are offered only under the shader model 3 profile.
    EXPECT_EQ(check(*sm3, Usage::DepthStencil, ResourceType::Texture, Format::INTZ), Result::Ok);
    EXPECT_EQ(check(*sm2, Usage::DepthStencil, ResourceType::Texture, Format::INTZ), Result::NotAvailable);
    EXPECT_EQ(check(*sm3, 0, ResourceType::Texture, Format::D24S8), Result::Ok) << "depth textures";
    // The INST surface format answers Ok under sm2 and NotAvailable under sm3.
    EXPECT_EQ(check(*sm2, 0, ResourceType::Surface, Format::INST), Result::Ok) << "instancing switch";
    EXPECT_EQ(check(*sm3, 0, ResourceType::Surface, Format::INST), Result::NotAvailable);
    // DXT5 textures are offered, but automatic mip generation is not, and that is reported as
    // NoAutoGen rather than NotAvailable.
    EXPECT_EQ(check(*sm3, Usage::AutoGenMipmap, ResourceType::Texture, Format::DXT5), Result::NoAutoGen);
    // A8R8G8B8 is rejected as the adapter format, which is an invalid call rather than an
    // unsupported format.
    EXPECT_EQ(
        sm3->CheckDeviceFormat(0, DeviceType::Hal, Format::A8R8G8B8, 0, ResourceType::Texture, Format::DXT1),
        Result::InvalidCall)
        << "not a display format";

    // Refuse withdraws a format for every usage. RefuseUsage withdraws only one usage, so A8R8G8B8
    // as a render target fails but as a plain texture still answers Ok.
    sm3->Adapters()[0].formats.Refuse(Format::DXT1);
    EXPECT_EQ(check(*sm3, 0, ResourceType::Texture, Format::DXT1), Result::NotAvailable);
    sm3->Adapters()[0].formats.RefuseUsage(Format::A8R8G8B8, Usage::RenderTarget);
    EXPECT_EQ(check(*sm3, Usage::RenderTarget, ResourceType::Surface, Format::A8R8G8B8),
              Result::NotAvailable);
    EXPECT_EQ(check(*sm3, 0, ResourceType::Texture, Format::A8R8G8B8), Result::Ok);
}

TEST(Factory, MultisampleLevelsAndDepthMatches)
{
    Ref<Factory> f = raster::CreateFactory();
    // Seeding 99 shows that the call writes the level count instead of leaving it untouched.
    uint32_t levels = 99;
    EXPECT_EQ(f->CheckDeviceMultiSampleType(0, DeviceType::Hal, Format::X8R8G8B8, true, MultisampleType::None,
                                            &levels),
              Result::Ok);
    // No multisampling reports one quality level, and NonMaskable reports four.
    EXPECT_EQ(levels, 1u);
    EXPECT_EQ(f->CheckDeviceMultiSampleType(0, DeviceType::Hal, Format::X8R8G8B8, true,
                                            MultisampleType::NonMaskable, &levels),
              Result::Ok);
    EXPECT_EQ(levels, 4u);
    // A refused type defines the level count as 0, so callers never see garbage.
    levels = 99;
    // Samples(16) builds a sample-count type from 16. That count is refused, and levels is
    // overwritten from 99 to 0.
    EXPECT_EQ(f->CheckDeviceMultiSampleType(0, DeviceType::Hal, Format::X8R8G8B8, true, Samples(16), &levels),
              Result::NotAvailable);
    EXPECT_EQ(levels, 0u);
    // DXT1 is refused as a multisample format regardless of sample count.
    EXPECT_EQ(f->CheckDeviceMultiSampleType(0, DeviceType::Hal, Format::DXT1, true, Samples(4), &levels),
              Result::NotAvailable);

    // match fixes adapter 0, the Hal device and the X8R8G8B8 display format, varying only the
    // render-target and depth formats.
    auto match = [&](Format rt, Format ds)
    { return f->CheckDepthStencilMatch(0, DeviceType::Hal, Format::X8R8G8B8, rt, ds); };
    EXPECT_EQ(match(Format::X8R8G8B8, Format::D24S8), Result::Ok);
    EXPECT_EQ(match(Format::X8R8G8B8, Format::D32), Result::NotAvailable) << "D32 is not offered";
    EXPECT_EQ(match(Format::DXT1, Format::D24S8), Result::NotAvailable);
    // RefuseDepthMatch removes only the one pair, so R5G6B5 with D16 still matches.
    f->Adapters()[0].formats.RefuseDepthMatch(Format::R5G6B5, Format::D24S8);
    EXPECT_EQ(match(Format::R5G6B5, Format::D24S8), Result::NotAvailable);
    EXPECT_EQ(match(Format::R5G6B5, Format::D16), Result::Ok);
}

TEST(Factory, DeviceCreationChecksItsParameters)
{
    // The SoftwareVertex profile lacks HwTransformAndLight, as the capability test shows, so
    // hardware vertex processing is refused.
    Ref<Factory> f = raster::CreateFactory(CapsProfile::SoftwareVertex);
    Ref<Device> d;
    PresentParameters p = Windowed();
    EXPECT_EQ(f->CreateDevice(0, DeviceType::Hal, nullptr, CreateFlags::HardwareVertexProcessing, p, d),
              Result::InvalidCall)
        << "no hardware transform on this adapter";
    // Software and mixed processing together are refused, as is passing no processing flag at all,
    // and adapter index 1 does not exist here.
    EXPECT_EQ(f->CreateDevice(0, DeviceType::Hal, nullptr,
                              CreateFlags::SoftwareVertexProcessing | CreateFlags::MixedVertexProcessing, p,
                              d),
              Result::InvalidCall);
    EXPECT_EQ(f->CreateDevice(0, DeviceType::Hal, nullptr, 0, p, d), Result::InvalidCall);
    EXPECT_EQ(f->CreateDevice(1, DeviceType::Hal, nullptr, CreateFlags::SoftwareVertexProcessing, p, d),
              Result::InvalidCall);
    ASSERT_EQ(f->CreateDevice(0, DeviceType::Hal, nullptr, CreateFlags::SoftwareVertexProcessing, p, d),
              Result::Ok);
    EXPECT_TRUE(d->GetSoftwareVertexProcessing());
    EXPECT_EQ(p.backBufferCount, 1u) << "defaults are written back";

    // Bad pairs a label with one change to an otherwise valid windowed setup. Each change must
    // make CreateDevice fail with InvalidCall.
    struct Bad
    {
        const char* what;
        void (*change)(PresentParameters&);
    };
    const Bad bad[] = {
        {"zero width", [](PresentParameters& q) { q.backBufferWidth = 0; }},
        {"not a back buffer format", [](PresentParameters& q) { q.backBufferFormat = Format::DXT1; }},
        {"refresh rate in a window", [](PresentParameters& q) { q.fullScreenRefreshRateHz = 60; }},
        {"depth format not offered", [](PresentParameters& q) { q.autoDepthStencilFormat = Format::D32; }},
        {"interval two in a window",
         [](PresentParameters& q) { q.presentationInterval = PresentInterval::Two; }},
        {"four back buffers", [](PresentParameters& q) { q.backBufferCount = 4; }},
        {"width beyond the texture caps", [](PresentParameters& q) { q.backBufferWidth = 4097; }},
        {"100000 x 100000", [](PresentParameters& q) { q.backBufferWidth = q.backBufferHeight = 100000; }},
        {"full-screen size without a mode",
         [](PresentParameters& q)
         {
             // A full-screen back buffer must match a listed display mode, and 1000 x 700 is not
             // one.
             q.windowed = false;
             q.backBufferWidth = 1000;
             q.backBufferHeight = 700;
         }},
    };
    // The default profile supports hardware vertex processing, so each failure below comes from
    // the present parameters alone.
    Ref<Factory> sm3 = raster::CreateFactory();
    for (const Bad& b : bad)
    {
        PresentParameters q = Windowed();
        b.change(q);
        EXPECT_EQ(sm3->CreateDevice(0, DeviceType::Hal, nullptr, CreateFlags::HardwareVertexProcessing, q, d),
                  Result::InvalidCall)
            << b.what;
        // d holds the device created earlier in this test, so this checks that a failing
        // CreateDevice also clears its output.
        EXPECT_FALSE(d);
    }
}

TEST(Factory, ASwapChainBeyondTheVideoMemoryIsRefusedBeforeItIsAllocated)
{
    Ref<Factory> f = raster::CreateFactory();
    // The budget is 16 MiB (16 << 20 bytes).
    f->Adapters()[0].videoMemoryBytes = uint64_t(16) << 20;
    Ref<Device> d;
    // 4096 x 4096 of colour and of depth: 128 MiB.
    PresentParameters big = Windowed(4096, 4096);
    // 4096 x 4096 passes the parameter checks, and the creation fails only on memory, with
    // OutOfVideoMemory rather than InvalidCall.
    EXPECT_EQ(f->CreateDevice(0, DeviceType::Hal, nullptr, CreateFlags::HardwareVertexProcessing, big, d),
              Result::OutOfVideoMemory);
    EXPECT_FALSE(d);

    // A reset to such a size fails and leaves the device waiting for a good one.
    PresentParameters small = Windowed();
    ASSERT_EQ(f->CreateDevice(0, DeviceType::Hal, nullptr, CreateFlags::HardwareVertexProcessing, small, d),
              Result::Ok);
    // 65536 x 65536 is 2^32 pixels, which wraps to zero in 32-bit arithmetic, and 100000 squared
    // also exceeds 32 bits. Every size must still fail and leave the device in NotReset.
    for (PresentParameters hostile : {Windowed(4096, 4096), Windowed(100000, 100000), Windowed(65536, 65536)})
    {
        EXPECT_TRUE(Failed(d->Reset(hostile))) << hostile.backBufferWidth;
        EXPECT_EQ(d->GetCooperativeLevel(), CooperativeLevel::NotReset);
    }
    // Only a Reset with valid parameters brings the device back from NotReset.
    EXPECT_EQ(d->Reset(small), Result::Ok);
    EXPECT_EQ(d->GetPresentParameters().backBufferWidth, 64u);
}

TEST(Factory, FullScreenDeviceShowsItsModeUntilReleased)
{
    Ref<Factory> f = raster::CreateFactory();
    DisplayMode desktop;
    // The desktop mode is captured before any device exists, so the final comparison can show it
    // was restored.
    ASSERT_EQ(f->GetAdapterDisplayMode(0, desktop), Result::Ok);
    PresentParameters p = Windowed(800, 600);
    p.windowed = false;
    {
        // d lives only inside this block, so its release at the closing brace is what must restore
        // the desktop mode checked below.
        Ref<Device> d;
        ASSERT_EQ(f->CreateDevice(0, DeviceType::Hal, nullptr, CreateFlags::HardwareVertexProcessing, p, d),
                  Result::Ok);
        DisplayMode shown;
        // While the full-screen device lives, the adapter reports the device's 800 x 600 mode
        // rather than the desktop.
        f->GetAdapterDisplayMode(0, shown);
        EXPECT_EQ(shown.width, 800u);
        EXPECT_EQ(shown.height, 600u);
        EXPECT_EQ(d->GetDisplayMode(0, shown), Result::Ok);
        EXPECT_EQ(shown.width, 800u);
    }
    DisplayMode after;
    f->GetAdapterDisplayMode(0, after);
    EXPECT_EQ(after, desktop);
}

TEST(Factory, InjectedDeviceFailure)
{
    Ref<Factory> f = raster::CreateFactory();
    // The injected failure is used up by one creation: the first CreateDevice returns
    // NotAvailable, and the identical second call succeeds.
    f->Failures().FailCreate(CreateKind::Device, Result::NotAvailable);
    Ref<Device> d;
    PresentParameters p = Windowed();
    EXPECT_EQ(f->CreateDevice(0, DeviceType::Hal, nullptr, CreateFlags::HardwareVertexProcessing, p, d),
              Result::NotAvailable);
    EXPECT_FALSE(d);
    EXPECT_EQ(f->CreateDevice(0, DeviceType::Hal, nullptr, CreateFlags::HardwareVertexProcessing, p, d),
              Result::Ok);
}

TEST(Factory, WithoutADrawQueueItCreatesNoDevice)
{
    // Factory::Create, unlike raster::CreateFactory, gives a factory whose device creation answers
    // NotAvailable, while its adapter queries still work.
    Ref<Factory> f = Factory::Create();
    Ref<Device> d;
    PresentParameters p = Windowed();
    EXPECT_EQ(f->CreateDevice(0, DeviceType::Hal, nullptr, CreateFlags::HardwareVertexProcessing, p, d),
              Result::NotAvailable);
    EXPECT_FALSE(d);
    // The adapter still answers.
    EXPECT_EQ(f->GetAdapterCount(), 1u);
}
