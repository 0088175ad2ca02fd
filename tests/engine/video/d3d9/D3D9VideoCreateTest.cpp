/*
 * Checks what CreateRenderer derives from the device: capability flags, shader targets and models,
 * constant-register counts and global shader defines for each caps profile, plus the console lines
 * and adapter data it reads. It also covers limits from forced models and console variables, the
 * back-buffer size in windowed and fullscreen modes, adapter choice, and behaviour with no window
 * or a failed device. Tests that change a console variable set it back at the end, because
 * krVariables keeps its values for later tests.
 */
#include "engine/core/config/krVariables.h"
#include "platform/gfxcpu/CpuFactory.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krVideoTestRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using gfx::CapsProfile;
using Names = std::vector<std::u16string>;

Names DefineNames()
{
    // Collects the global define names in order; every define must carry the value 1.
    Names names;
    for (const krShaderDefine& define : GlobalShaderDefines())
    {
        names.emplace_back(define.Name.View());
        EXPECT_EQ(define.Value.View(), u"1");
    }
    return names;
}

struct ProfileCase
{
    CapsProfile profile;
    uint32_t behavior; // vertex processing with the pure-device flag
    bool flags[8];     // hardware shaders, transform, instancing, model 2, depth textures,
                       // float targets, float blending, readable depth
    const char16_t* pixelTarget;
    const char16_t* vertexTarget;
    int32_t pixelModel;
    int32_t vertexModel;
    int32_t maxRenderTargets;
    size_t vertexRegisters;
    size_t pixelRegisters;
    Names defines;
};

TEST(D3D9VideoCreate, EveryCapsProfileGivesItsFlagsModelsTargetsAndDefinitions)
{
    // Each value adds 0x10, the pure-device flag, to one vertex-processing bit: 0x40 hardware,
    // 0x80 mixed, 0x20 software.
    const uint32_t hardware = 0x40 | 0x10, mixed = 0x80 | 0x10, software = 0x20 | 0x10;
    const ProfileCase cases[] = {
        {CapsProfile::ShaderModel3,
         hardware,
         {1, 1, 1, 1, 1, 1, 1, 1},
         u"ps_3_0",
         u"vs_3_0",
         30,
         30,
         4,
         256,
         224,
         {u"WIN32", u"INTZ"}},
        {CapsProfile::ShaderModel2,
         hardware,
         {1, 1, 1, 1, 1, 1, 0, 0},
         u"ps_2_0",
         u"vs_2_0",
         20,
         20,
         4,
         256,
         32,
         {u"WIN32"}},
        {CapsProfile::ShaderModel14,
         hardware,
         {1, 1, 0, 0, 0, 0, 0, 0},
         u"ps_1_4",
         u"vs_1_1",
         14,
         11,
         1,
         96,
         8,
         {u"PS14", u"WIN32"}},
        {CapsProfile::ShaderModel11,
         hardware,
         {1, 1, 0, 0, 0, 0, 0, 0},
         u"ps_1_1",
         u"vs_1_1",
         11,
         11,
         1,
         96,
         8,
         {u"PS11", u"WIN32"}},
        {CapsProfile::FixedFunction,
         mixed,
         {0, 1, 0, 0, 0, 0, 0, 0},
         u"ps_0_0",
         u"vs_1_1",
         0,
         11,
         1,
         8192,
         0,
         {u"PS11", u"WIN32"}},
        {CapsProfile::SoftwareVertex,
         software,
         {0, 0, 0, 0, 0, 0, 0, 0},
         u"ps_0_0",
         u"vs_1_1",
         0,
         11,
         1,
         8192,
         0,
         {u"PS11", u"WIN32"}},
    };
    for (const ProfileCase& c : cases)
    {
        // Names the failing profile in any message from this iteration.
        SCOPED_TRACE(testing::Message() << "profile " << int(c.profile));
        std::unique_ptr<D3D9Video> video = MakeTestVideo(c.profile);
        TestVideoWindow window;
        CreateTestRenderer(*video, window, 640, 480);
        ASSERT_NE(video->GetDevice(), nullptr);
        EXPECT_TRUE(video->DeviceCreated);
        EXPECT_EQ(video->GetDevice()->BehaviorFlags(), c.behavior);
        // Same order as ProfileCase::flags, so index i in a failure message names the flag.
        const bool flags[8] = {
            video->HardwareVertexShaders, video->HardwareTransform, video->Instancing,
            video->ShaderModel2,          video->DepthTextures,     video->FloatRenderTargets,
            video->FloatBlending,         video->ReadableDepth};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(flags[i], c.flags[i]) << "flag " << i;
        EXPECT_EQ(video->PixelShaderTarget.View(), c.pixelTarget);
        EXPECT_EQ(video->VertexShaderTarget.View(), c.vertexTarget);
        EXPECT_EQ(video->PixelShaderModel, c.pixelModel);
        EXPECT_EQ(video->VertexShaderModel, c.vertexModel);
        EXPECT_EQ(video->MaxRenderTargets, c.maxRenderTargets);
        EXPECT_EQ(video->VertexConstants.tags.size(), c.vertexRegisters);
        EXPECT_EQ(video->PixelConstants.tags.size(), c.pixelRegisters);
        // Each pixel constant register holds four 4-byte floats, so the 224 registers of model 3
        // need 3584 bytes.
        EXPECT_EQ(video->PixelConstants.bytes.size(), c.pixelRegisters * 16);
        EXPECT_EQ(DefineNames(), c.defines);
        EXPECT_EQ(video->Width, 640);
        EXPECT_EQ(video->Height, 480);
    }
}

TEST(D3D9VideoCreate, TheAdapterIsReadAndTheCapabilityLinesArePrinted)
{
    ConsoleCapture console(3);
    std::unique_ptr<D3D9Video> video = MakeTestVideo();
    TestVideoWindow window;
    CreateTestRenderer(*video, window, 640, 480);
    // The full creation log in order; the last line is the line-shader lookup failing.
    EXPECT_EQ(console.Lines(),
              (Names{u"D3D9Video: Created renderer.", u"ps_3_0", u"vs_3_0", u"Support for INTZ",
                     u"Support for FP blending", u"D3D9Video: PixelShaderVersion = ps_3_0",
                     u"D3D9Video: VertexShaderVersion = vs_3_0", u"D3D9Video: VertexFormat created",
                     u"ShaderFactory: Shader ^1krLine.KRS^7 not found!"}));
    EXPECT_NE(video->LineVertexFormat, nullptr);
    EXPECT_EQ(video->DriverName.View(), u"headless");
    EXPECT_EQ(video->AdapterDescription.View(), u"Headless recording adapter");
    EXPECT_EQ(video->VendorId, 0x1AF4u);
    EXPECT_EQ(video->DeviceId, 0x0D3Du);
    EXPECT_EQ(video->DesktopWidth, 1920);
    EXPECT_EQ(video->DesktopHeight, 1080);
    EXPECT_EQ(video->MaxTextureSize, 4096);
    EXPECT_TRUE(video->StreamOffsets);
    // One entry a refresh rate, 32 bits for X8R8G8B8.
    ASSERT_EQ(video->DisplayModes.size(), 7u);
    EXPECT_EQ(video->DisplayModes[2], (krDisplayMode{1024, 768, 32}));
    EXPECT_EQ(video->DisplayModes[3], (krDisplayMode{1024, 768, 32}));
    // The line shader was looked for and is the caller's own without its file.
    ASSERT_NE(video->LineShader, nullptr);
    EXPECT_TRUE(video->Shaders.empty());
}

TEST(D3D9VideoCreate, ForcedModelsCapWhatTheNextFirstCreationUses)
{
    std::unique_ptr<D3D9Video> video = MakeTestVideo();
    // Both models are capped at 2 on a model 3 adapter. The targets drop to 2_0, while FP blending
    // and the INTZ define stay as on model 3, unlike the ShaderModel2 profile above.
    video->MaxPixelShaderModel = 20;
    video->MaxVertexShaderModel = 20;
    TestVideoWindow window;
    CreateTestRenderer(*video, window, 640, 480);
    EXPECT_EQ(video->PixelShaderTarget.View(), u"ps_2_0");
    EXPECT_EQ(video->VertexShaderTarget.View(), u"vs_2_0");
    EXPECT_EQ(video->PixelShaderModel, 20);
    EXPECT_EQ(video->MaxRenderTargets, 4);
    // Below model 3 instancing needs the driver's switch, which this adapter lacks.
    EXPECT_FALSE(video->Instancing);
    EXPECT_TRUE(video->FloatBlending);
    EXPECT_EQ(DefineNames(), (Names{u"WIN32", u"INTZ"}));
}

TEST(D3D9VideoCreate, InstancingFollowsTheDriverSwitchAndAllowInstancing)
{
    using gfx::Call;
    // Collects every value the video wrote to the PointSize render state, which is where the INST
    // switch and the A2M1 code are sent.
    const auto pointSizes = [](const D3D9Video& video)
    {
        std::vector<uint32_t> values;
        for (const gfx::CallRecord& call : RecordedCalls(video, {Call::SetRenderState}))
            if (call.args[0] == uint32_t(gfx::RenderState::PointSize)) values.push_back(call.args[1]);
        return values;
    };
    const uint32_t inst = uint32_t(gfx::Format::INST), a2m1 = gfx::MakeFourCC('A', '2', 'M', '1');
    TestVideoWindow window;

    std::unique_ptr<D3D9Video> model2 = MakeTestVideo(CapsProfile::ShaderModel2);
    CreateTestRenderer(*model2, window, 640, 480);
    // On the model 2 profile, instancing comes on through the INST switch, which is written before
    // A2M1.
    EXPECT_TRUE(model2->Instancing);
    EXPECT_EQ(pointSizes(*model2), (std::vector<uint32_t>{inst, a2m1}));

    // 2 has its lowest bit clear, so instancing is refused even on model 3, which needs no driver
    // switch.
    krVariables.Set(krString(u"AllowInstancing"), krString(u"2"));
    for (CapsProfile profile : {CapsProfile::ShaderModel3, CapsProfile::ShaderModel2})
    {
        std::unique_ptr<D3D9Video> video = MakeTestVideo(profile);
        CreateTestRenderer(*video, window, 640, 480);
        EXPECT_FALSE(video->Instancing) << "only the lowest bit counts";
    }
    krVariables.Set(krString(u"AllowInstancing"), krString(u"1"));

    std::unique_ptr<D3D9Video> model14 = MakeTestVideo(CapsProfile::ShaderModel14);
    CreateTestRenderer(*model14, window, 640, 480);
    // Model 1.4 gets only the A2M1 value and no INST write.
    EXPECT_EQ(pointSizes(*model14), (std::vector<uint32_t>{a2m1}));
}

TEST(D3D9VideoCreate, RasterThreadsSetsTheWorkersOfTheDevice)
{
    TestVideoWindow window;
    for (const char16_t* threads : {u"1", u"3"})
    {
        krVariables.Set(krString(u"RasterThreads"), krString(threads));
        std::unique_ptr<D3D9Video> video = MakeTestVideo(CapsProfile::ShaderModel3);
        CreateTestRenderer(*video, window, 64, 32);
        // The variable is read at creation and passed to the device as its worker count.
        EXPECT_EQ(video->GetDevice()->RasterThreads(), uint32_t(krString(threads).ToInt()));
    }
    krVariables.Set(krString(u"RasterThreads"), krString(u"0"));
}

TEST(D3D9VideoCreate, FullScreenSizesAreMatchedAgainstTheModesAndWindowedOnesKept)
{
    struct Case
    {
        bool fullscreen;
        int32_t width, height;
        int32_t wantWidth, wantHeight;
    };
    // The window's client area is 640 x 480.
    const Case cases[] = {
        {true, 1024, 768, 1024, 768}, {true, 1000, 700, 800, 600}, {false, 1000, 700, 1000, 700},
        {false, 0, 768, 640, 768},    {false, 0, 0, 640, 480},
    };
    // Fullscreen 1024 x 768 matches a listed mode, while 1000 x 700 has none and becomes 800 x
    // 600. Windowed sizes stay as asked, and a zero dimension takes the client area's, so 0 x 768
    // gives 640 x 768.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.fullscreen << " " << c.width << " x " << c.height);
        std::unique_ptr<D3D9Video> video = MakeTestVideo();
        TestVideoWindow window;
        window.fullscreen = c.fullscreen;
        CreateTestRenderer(*video, window, c.width, c.height);
        ASSERT_NE(video->GetDevice(), nullptr);
        const gfx::PresentParameters& params = video->GetDevice()->GetPresentParameters();
        EXPECT_EQ(int32_t(params.backBufferWidth), c.wantWidth);
        EXPECT_EQ(int32_t(params.backBufferHeight), c.wantHeight);
        EXPECT_EQ(params.windowed, !c.fullscreen);
        // The back buffer is X8R8G8B8 with a D24S8 depth buffer in both modes.
        EXPECT_EQ(params.backBufferFormat, gfx::Format::X8R8G8B8);
        EXPECT_EQ(params.autoDepthStencilFormat, gfx::Format::D24S8);
        EXPECT_EQ(video->Width, c.wantWidth);
        EXPECT_EQ(video->Height, c.wantHeight);
        EXPECT_EQ(video->ViewportWidth, c.wantWidth);
    }
}

TEST(D3D9VideoCreate, APerformanceAdapterRunsOnTheReferenceDevice)
{
    gfx::Ref<gfx::Factory> factory = gfx::raster::CreateFactory();
    // Adds a second adapter with the description the video looks for; it must be chosen, as
    // ordinal 1, on the reference device type.
    factory->Adapters().push_back(gfx::MakeAdapter());
    factory->Adapters()[1].identifier.description = "NVIDIA PerfHUD";
    D3D9Video video(factory);
    TestVideoWindow window;
    CreateTestRenderer(video, window, 640, 480);
    ASSERT_NE(video.GetDevice(), nullptr);
    EXPECT_EQ(video.GetDevice()->GetDeviceCaps().deviceType, gfx::DeviceType::Reference);
    EXPECT_EQ(video.GetDevice()->GetDeviceCaps().adapterOrdinal, 1u);
}

TEST(D3D9VideoCreate, WithoutAWindowNothingIsCreated)
{
    std::unique_ptr<D3D9Video> video = MakeTestVideo();
    const int32_t size[2] = {640, 480};
    // With no window, creation stops before any device exists.
    video->CreateRenderer(nullptr, size, 1);
    EXPECT_EQ(video->GetDevice(), nullptr);
    EXPECT_FALSE(video->DeviceCreated);
}

TEST(D3D9VideoCreate, AFailedCreationLeavesADeviceThatDoesNothing)
{
    ConsoleCapture console;
    gfx::Ref<gfx::Factory> factory = gfx::raster::CreateFactory();
    // The factory refuses device creation, so the video is left without a device and prints one
    // line.
    factory->Failures().FailCreate(gfx::CreateKind::Device, gfx::Result::NotAvailable);
    D3D9Video video(factory);
    TestVideoWindow window;
    CreateTestRenderer(video, window, 640, 480);
    EXPECT_EQ(console.Lines(), Names{u"D3D9Video: Cannot create renderer."});
    EXPECT_EQ(video.GetDevice(), nullptr);
    EXPECT_FALSE(video.DeviceCreated);

    // Every later operation does nothing and answers null or 0.
    video.Present();
    video.BeginScene();
    video.Clear(7, &krColor::White, 1.0f, 0);
    video.EndScene();
    video.SetRampFactor1(0.5f);
    // The ramp factor is still stored and read back without a device.
    EXPECT_EQ(video.GetRampFactor1(), 0.5f);
    const float rect[4] = {0, 0, 10, 10};
    video.SetViewport(nullptr, rect, 0.0f, 1.0f);
    video.SetRenderTarget(nullptr, 0);
    video.SetWireframe(true);
    std::vector<uint32_t> pixels;
    // -1 marks the sizes as untouched: a capture without a device returns 0 and leaves them alone.
    int32_t width = -1, height = -1;
    EXPECT_EQ(video.CaptureFrontBuffer(pixels, &width, &height), 0);
    EXPECT_EQ(width, -1);
    EXPECT_EQ(video.SceneDepth, 0);
    // None of the calls above printed anything after the creation failure.
    EXPECT_EQ(console.Lines().size(), 1u);
}

} // namespace
