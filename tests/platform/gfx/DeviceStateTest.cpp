/*
 * Tests check that each state setter on the device validates its index and value, stores what it
 * accepts, and returns it unchanged through the matching getter. Untouched state reads back at its
 * defaults. The tests cover render, sampler and texture stage states, transforms, materials, clip
 * planes, streams and their frequencies, render targets, viewports, shader constant registers, the
 * scissor rectangle and the vertex processing mode. The device log is checked as well, since
 * refused calls are recorded next to accepted ones. Several cases use a TestDevice built with an
 * older caps profile to show that limits follow the profile.
 */
#include "TestDevice.h"

#include <cstring>

using namespace gfx;
using gfxtest::Program;
using gfxtest::TestDevice;

TEST(DeviceStates, EverySetterIsRecordedAndRemembered)
{
    TestDevice d;
    EXPECT_EQ(d->SetRenderState(RenderState::BlendOpAlpha, uint32_t(BlendOp::Max)), Result::Ok);
    // Render state values are not checked against the state they go to, so this constant is
    // accepted for PointSize.
    EXPECT_EQ(d->SetRenderState(RenderState::PointSize, kAlphaToCoverageSwitch), Result::Ok);
    EXPECT_EQ(d->SetRenderState(RenderState::SrcBlend, kForceDword), Result::Ok) << "kept like any value";
    // These numbers are not render states the device knows, so both calls are refused whatever the
    // value.
    EXPECT_EQ(d->SetRenderState(RenderState(61), 1), Result::InvalidCall);
    EXPECT_EQ(d->SetRenderState(RenderState(210), 1), Result::InvalidCall);
    EXPECT_EQ(d->GetRenderState(RenderState::BlendOpAlpha), uint32_t(BlendOp::Max));
    EXPECT_EQ(d->GetRenderState(RenderState::SrcBlend), kForceDword);

    // Sampler 15 is the last pixel sampler; 16 is refused below.
    EXPECT_EQ(d->SetSamplerState(15, SamplerState::MagFilter, 2), Result::Ok);
    // Float states hold the float's bit pattern. The vertex sampler read back below as 260 is
    // kVertexSampler0 + 3, so kVertexSampler0 is 257.
    EXPECT_EQ(d->SetSamplerState(kVertexSampler0 + 3, SamplerState::MipmapLodBias, FloatBits(-1.5f)),
              Result::Ok);
    EXPECT_EQ(d->SetSamplerState(16, SamplerState::MagFilter, 2), Result::InvalidCall);
    EXPECT_EQ(d->SetSamplerState(0, SamplerState(14), 2), Result::InvalidCall);
    EXPECT_EQ(BitsFloat(d->GetSamplerState(260, SamplerState::MipmapLodBias)), -1.5f);
    EXPECT_EQ(d->GetSamplerState(0, SamplerState::AddressU), uint32_t(TextureAddress::Wrap)) << "default";

    // Stage 7 is the last texture stage; the value 0x30001 is stored as given, without being split
    // or checked.
    EXPECT_EQ(d->SetTextureStageState(7, TextureStageState::TexCoordIndex, 0x30001), Result::Ok);
    EXPECT_EQ(d->SetTextureStageState(8, TextureStageState::ColorOp, 1), Result::InvalidCall);
    EXPECT_EQ(d->SetTextureStageState(0, TextureStageState(12), 1), Result::InvalidCall);
    EXPECT_EQ(d->GetTextureStageState(7, TextureStageState::TexCoordIndex), 0x30001u);
    EXPECT_EQ(d->GetTextureStageState(1, TextureStageState::ColorOp), uint32_t(TextureOp::Disable));

    Matrix4 m;
    // One off-diagonal element makes the matrix differ from the identity, so the read-back proves
    // it was stored.
    m.m[3] = 5.0f;
    EXPECT_EQ(d->SetTransform(TransformType::Texture7, m), Result::Ok);
    // TransformType(4) is not a valid transform, so it is refused.
    EXPECT_EQ(d->SetTransform(TransformType(4), m), Result::InvalidCall);
    Matrix4 back;
    ASSERT_EQ(d->GetTransform(TransformType::Texture7, back), Result::Ok);
    EXPECT_EQ(back, m);
    ASSERT_EQ(d->GetTransform(TransformType::World, back), Result::Ok);
    EXPECT_EQ(back, Matrix4()) << "identity";

    Material mat;
    mat.diffuse = {1, 0.5f, 0.25f, 1};
    mat.power = 8;
    d->SetMaterial(mat);
    EXPECT_EQ(d->GetMaterial(), mat);

    const float plane[4] = {0, 1, 0, -2};
    // Clip planes 0 to 5 are accepted; 6 is one past the end.
    EXPECT_EQ(d->SetClipPlane(5, plane), Result::Ok);
    EXPECT_EQ(d->SetClipPlane(6, plane), Result::InvalidCall);
    float got[4];
    d->GetClipPlane(5, got);
    EXPECT_EQ(got[3], -2.0f);

    const auto& calls = d.Log().Calls();
    // Searching from the back finds the last sampler call, which is the refused one with an
    // unknown state.
    auto last = std::find_if(calls.rbegin(), calls.rend(),
                             [](const CallRecord& c) { return c.call == Call::SetSamplerState; });
    ASSERT_NE(last, calls.rend());
    EXPECT_EQ(last->result, Result::InvalidCall);
    // The five SetRenderState calls at the top include the two refused ones.
    EXPECT_EQ(d.Log().Count(Call::SetRenderState), 5u) << "refused calls are logged too";
}

TEST(DeviceStates, StreamsFrequenciesAndBindings)
{
    TestDevice d;
    Ref<VertexBuffer> vb;
    ASSERT_EQ(d->CreateVertexBuffer(256, 0, Pool::Managed, vb), Result::Ok);
    // Offset 32 and stride 16 start the stream two vertices into the buffer.
    EXPECT_EQ(d->SetStreamSource(1, vb.Get(), 32, 16), Result::Ok);
    EXPECT_EQ(d->SetStreamSource(16, vb.Get(), 0, 16), Result::InvalidCall);
    // IndexedData goes on stream 0 and InstanceData on the other streams. Swapping them, or
    // setting both flags on one stream, is refused.
    EXPECT_EQ(d->SetStreamSourceFreq(0, StreamSource::IndexedData | 5), Result::Ok);
    EXPECT_EQ(d->SetStreamSourceFreq(1, StreamSource::InstanceData | 1), Result::Ok);
    EXPECT_EQ(d->SetStreamSourceFreq(0, StreamSource::InstanceData | 1), Result::InvalidCall);
    EXPECT_EQ(d->SetStreamSourceFreq(2, StreamSource::InstanceData | StreamSource::IndexedData),
              Result::InvalidCall);
    Ref<VertexBuffer> got;
    uint32_t offset = 0, stride = 0;
    ASSERT_EQ(d->GetStreamSource(1, got, &offset, &stride), Result::Ok);
    EXPECT_EQ(got, vb);
    EXPECT_EQ(offset, 32u);
    EXPECT_EQ(stride, 16u);
    EXPECT_EQ(d->GetStreamSourceFreq(1), StreamSource::InstanceData | 1);
    // The device state keeps the buffer's id, not a pointer, for each stream.
    EXPECT_EQ(d->State().streams[1].buffer, vb->Id());

    // Stream offsets need the capability.
    TestDevice old(CapsProfile::ShaderModel14);
    Ref<VertexBuffer> vb2;
    ASSERT_EQ(old->CreateVertexBuffer(64, 0, Pool::Managed, vb2), Result::Ok);
    EXPECT_EQ(old->SetStreamSource(0, vb2.Get(), 16, 16), Result::InvalidCall);
    EXPECT_EQ(old->SetStreamSource(0, vb2.Get(), 0, 16), Result::Ok);

    // Render targets: index 0 cannot be emptied and brings its own viewport.
    Ref<Surface> rt;
    ASSERT_EQ(d->CreateRenderTarget(16, 8, Format::A8R8G8B8, MultisampleType::None, 0, false, rt),
              Result::Ok);
    // This viewport is overwritten when target 0 changes: it becomes the full 16 by 8 target.
    d->SetViewport({1, 1, 4, 4, 0, 1});
    ASSERT_EQ(d->SetRenderTarget(0, rt.Get()), Result::Ok);
    EXPECT_EQ(d->GetViewport(), (Viewport{0, 0, 16, 8, 0.0f, 1.0f}));
    EXPECT_EQ(d->SetRenderTarget(0, nullptr), Result::InvalidCall);
    EXPECT_EQ(d->SetRenderTarget(4, rt.Get()), Result::InvalidCall);
    // Targets above 0 may be set and then cleared with null, after which the getter reports
    // NotFound.
    EXPECT_EQ(d->SetRenderTarget(1, rt.Get()), Result::Ok);
    EXPECT_EQ(d->SetRenderTarget(1, nullptr), Result::Ok);
    Ref<Surface> none;
    EXPECT_EQ(d->GetRenderTarget(1, none), Result::NotFound);
    // x 8 plus width 9 reaches 17, one past the 16-wide target.
    EXPECT_EQ(d->SetViewport({8, 0, 9, 8, 0, 1}), Result::InvalidCall) << "beyond the target";
    // The depth range must stay within 0 to 1, so a maximum of 1.5 is refused.
    EXPECT_EQ(d->SetViewport({0, 0, 16, 8, 0, 1.5f}), Result::InvalidCall);
    Ref<Texture> colour;
    ASSERT_EQ(d->CreateTexture(8, 8, 1, 0, Format::A8R8G8B8, Pool::Managed, colour), Result::Ok);
    Ref<Surface> level;
    colour->GetSurfaceLevel(0, level);
    // The texture was created without render target usage, so its level is refused both as a
    // colour target and as a depth surface.
    EXPECT_EQ(d->SetRenderTarget(0, level.Get()), Result::InvalidCall) << "not a render target";
    EXPECT_EQ(d->SetDepthStencilSurface(level.Get()), Result::InvalidCall);
    // Clearing the depth surface is allowed and leaves the getter reporting NotFound.
    EXPECT_EQ(d->SetDepthStencilSurface(nullptr), Result::Ok);
    EXPECT_EQ(d->GetDepthStencilSurface(none), Result::NotFound);
}

TEST(DeviceStates, ConstantsAreDeviceRegistersThatSurviveProgramChanges)
{
    TestDevice d;
    EXPECT_EQ(d->VertexConstantCount(), 256u);
    EXPECT_EQ(d->PixelConstantCount(), 224u);
    Ref<VertexShader> a, b;
    ASSERT_EQ(d->CreateVertexShader(Program(ShaderStage::Vertex, "vs_3_0"), a), Result::Ok);
    ASSERT_EQ(d->CreateVertexShader(Program(ShaderStage::Vertex, "vs_2_0"), b), Result::Ok);
    d->SetVertexShader(a.Get());
    const float world[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Starting at 254 with a count of 2 fills the last two of the 256 registers; back[7] below is
    // register 255's fourth float.
    ASSERT_EQ(d->SetVertexShaderConstantF(254, world, 2), Result::Ok);
    d->SetVertexShader(b.Get());
    d->SetVertexShader(nullptr);
    float back[8] = {};
    ASSERT_EQ(d->GetVertexShaderConstantF(254, back, 2), Result::Ok);
    EXPECT_EQ(back[7], 8.0f);

    // 255 + 2 = 257 runs past 256 registers.
    EXPECT_EQ(d->SetVertexShaderConstantF(255, world, 2), Result::InvalidCall) << "past the last register";
    // In 32 bits 0xFFFFFFFF + 2 wraps to 1, and the check must not let that pass.
    EXPECT_EQ(d->SetVertexShaderConstantF(0xFFFFFFFF, world, 2), Result::InvalidCall) << "no wrap-around";
    EXPECT_EQ(d->SetPixelShaderConstantF(223, world, 1), Result::Ok);
    EXPECT_EQ(d->SetPixelShaderConstantF(224, world, 1), Result::InvalidCall);
    EXPECT_EQ(d->SetPixelShaderConstantF(0, nullptr, 1), Result::InvalidCall);

    const auto& calls = d.Log().Calls();
    auto upload = std::find_if(calls.begin(), calls.end(),
                               [](const CallRecord& c) { return c.call == Call::SetVertexShaderConstantF; });
    ASSERT_NE(upload, calls.end());
    // The log records the start register and the register count as the first two arguments.
    EXPECT_EQ(upload->args[0], 254u);
    EXPECT_EQ(upload->args[1], 2u);

    TestDevice sm2(CapsProfile::ShaderModel2);
    // Register 32 is beyond the ShaderModel2 profile's pixel constants, though the default profile
    // has 224.
    EXPECT_EQ(sm2->SetPixelShaderConstantF(32, world, 1), Result::InvalidCall);
}

TEST(DeviceStates, IntegerAndBooleanRegistersAreKeptPerShaderKind)
{
    TestDevice d;
    const int32_t counts[8] = {1, 2, 3, 4, -5, 6, 7, 8};
    const int32_t truths[3] = {1, 0, 7};
    // Integer registers hold four ints each, so two registers take all eight values; back[4] is
    // register 15's first component.
    ASSERT_EQ(d->SetVertexShaderConstantI(14, counts, 2), Result::Ok);
    // Boolean registers hold one value each, so three values fill registers 13 to 15.
    ASSERT_EQ(d->SetPixelShaderConstantB(13, truths, 3), Result::Ok);
    int32_t back[8] = {};
    ASSERT_EQ(d->GetVertexShaderConstantI(14, back, 2), Result::Ok);
    EXPECT_EQ(back[4], -5);
    ASSERT_EQ(d->GetPixelShaderConstantI(14, back, 2), Result::Ok);
    EXPECT_EQ(back[4], 0) << "the pixel registers are their own";
    ASSERT_EQ(d->GetPixelShaderConstantB(13, back, 3), Result::Ok);
    // A true boolean is kept as 7, not turned into 1.
    EXPECT_EQ(back[2], 7) << "kept as set";
    ASSERT_EQ(d->GetVertexShaderConstantB(13, back, 3), Result::Ok);
    EXPECT_EQ(back[2], 0);
    EXPECT_EQ(d.Log().Count(Call::SetVertexShaderConstantI), 1u);
    EXPECT_EQ(d.Log().Count(Call::SetPixelShaderConstantB), 1u);

    struct Case
    {
        uint32_t first, count;
        bool nullData;
    };
    // 15 + 2 and 16 + 1 both run past the 16 integer and boolean registers, the third case would
    // wrap, and the fourth passes null data.
    for (const Case& c :
         {Case{15, 2, false}, Case{16, 1, false}, Case{0xFFFFFFFF, 2, false}, Case{0, 1, true}})
    {
        // Labels each failure with its start and count.
        const std::string name = std::to_string(c.first) + "+" + std::to_string(c.count);
        const int32_t* data = c.nullData ? nullptr : counts;
        EXPECT_EQ(d->SetVertexShaderConstantI(c.first, data, c.count), Result::InvalidCall) << name;
        EXPECT_EQ(d->SetPixelShaderConstantB(c.first, data, c.count), Result::InvalidCall) << name;
    }
    PresentParameters p = Windowed();
    ASSERT_EQ(d->Reset(p), Result::Ok);
    ASSERT_EQ(d->GetVertexShaderConstantI(14, back, 2), Result::Ok);
    EXPECT_EQ(back[4], 0) << "a reset clears them";
}

TEST(DeviceStates, ScissorRectangleCoversTheFirstTargetUntilSet)
{
    TestDevice d;
    Rect r{};
    // A new device's scissor rectangle covers the whole back buffer.
    ASSERT_EQ(d->GetScissorRect(&r), Result::Ok);
    Ref<Surface> bb;
    d->GetBackBuffer(0, 0, bb);
    EXPECT_EQ(r, (Rect{0, 0, int32_t(bb->Width()), int32_t(bb->Height())})) << "a new device";
    const Rect set{-4, 3, 2, 1}; // taken as it is: it lets nothing through
    ASSERT_EQ(d->SetScissorRect(&set), Result::Ok);
    ASSERT_EQ(d->GetScissorRect(&r), Result::Ok);
    EXPECT_EQ(r, set);
    EXPECT_EQ(d->SetScissorRect(nullptr), Result::InvalidCall);
    EXPECT_EQ(d->GetScissorRect(nullptr), Result::InvalidCall);
    // Two calls were made, the accepted one and the one refused for null, and both are logged.
    EXPECT_EQ(d.Log().Count(Call::SetScissorRect), 2u);
    Ref<Surface> target;
    ASSERT_EQ(d->CreateRenderTarget(16, 8, Format::A8R8G8B8, MultisampleType::None, 0, false, target),
              Result::Ok);
    // Setting target 0 resets the scissor rectangle to the new target's full size, throwing away
    // the rectangle set earlier.
    ASSERT_EQ(d->SetRenderTarget(0, target.Get()), Result::Ok);
    d->GetScissorRect(&r);
    EXPECT_EQ(r, (Rect{0, 0, 16, 8})) << "a new first target";
    d->SetScissorRect(&set);
    PresentParameters p = Windowed();
    // Both holds are dropped first, since a live default-pool target or a held back buffer blocks
    // the reset.
    target.Reset();
    bb.Reset();
    ASSERT_EQ(d->Reset(p), Result::Ok);
    d->GetScissorRect(&r);
    // After reset the scissor covers the new back buffer from the parameters.
    EXPECT_EQ(r, (Rect{0, 0, int32_t(p.backBufferWidth), int32_t(p.backBufferHeight)})) << "a reset";
}

TEST(DeviceStates, SoftwareVertexProcessingFollowsTheDeviceKind)
{
    TestDevice hw;
    // A hardware device accepts only hardware mode and a software device only software mode; only
    // the mixed device can switch, and it starts in hardware mode.
    EXPECT_EQ(hw->SetSoftwareVertexProcessing(false), Result::Ok);
    EXPECT_EQ(hw->SetSoftwareVertexProcessing(true), Result::InvalidCall);
    TestDevice sw(CapsProfile::SoftwareVertex, CreateFlags::SoftwareVertexProcessing);
    EXPECT_EQ(sw->SetSoftwareVertexProcessing(false), Result::InvalidCall);
    EXPECT_EQ(sw->SetSoftwareVertexProcessing(true), Result::Ok);
    TestDevice mixed(CapsProfile::FixedFunction, CreateFlags::MixedVertexProcessing);
    EXPECT_FALSE(mixed->GetSoftwareVertexProcessing());
    EXPECT_EQ(mixed->SetSoftwareVertexProcessing(true), Result::Ok);
    EXPECT_TRUE(mixed->GetSoftwareVertexProcessing());
}
