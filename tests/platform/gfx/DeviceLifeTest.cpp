/*
 * Tests drive a TestDevice through device loss and reset, scene bracketing, full-screen mode
 * switches and gamma ramps. Each test checks the Result of every call and, where it matters, what
 * the device log counted afterwards. The first test walks the whole lost, restorable and reset
 * sequence in order, because each step is only valid from the state the previous one left behind.
 */
#include "TestDevice.h"
#include "tests/platform/window/ScriptedCanvasWindow.h"

using namespace gfx;
using gfxtest::TestDevice;
using gfxtest::Windowed;

TEST(DeviceLife, LostAndResetCycle)
{
    TestDevice d;
    PresentParameters p = Windowed(64, 32);
    // A managed texture, which must outlive the reset; the default-pool render target created next
    // is what blocks the reset later on.
    Ref<Texture> managed;
    ASSERT_EQ(d->CreateTexture(8, 8, 1, 0, Format::A8R8G8B8, Pool::Managed, managed), Result::Ok);
    Ref<Surface> target;
    ASSERT_EQ(d->CreateRenderTarget(16, 16, Format::A8R8G8B8, MultisampleType::None, 0, false, target),
              Result::Ok);
    // Changed away from its default so the reset can be seen to restore it.
    d->SetRenderState(RenderState::CullMode, uint32_t(CullMode::None));

    EXPECT_EQ(d->TestCooperativeLevel(), Result::Ok);
    EXPECT_EQ(d->Present(), Result::Ok);

    d->SimulateDeviceLost();
    EXPECT_EQ(d->TestCooperativeLevel(), Result::DeviceLost);
    EXPECT_EQ(d->Present(), Result::DeviceLost);
    // While the device is plainly lost, Reset is refused with DeviceLost rather than attempted.
    EXPECT_EQ(d->Reset(p), Result::DeviceLost) << "no reset while lost";

    d->SimulateDeviceRestorable();
    // Once restorable, the cooperative level reports DeviceNotReset, but Present still fails until
    // a Reset succeeds.
    EXPECT_EQ(d->TestCooperativeLevel(), Result::DeviceNotReset);
    EXPECT_EQ(d->Present(), Result::DeviceLost);

    // A live default-pool object blocks the reset, and the device stays waiting.
    EXPECT_EQ(d->Reset(p), Result::InvalidCall);
    EXPECT_EQ(d->TestCooperativeLevel(), Result::DeviceNotReset);
    target.Reset();

    // So does a back buffer that somebody still holds.
    Ref<Surface> held;
    // Taking a reference to the back buffer counts as a live hold that blocks the reset just as
    // the render target did.
    d->GetBackBuffer(0, 0, held);
    EXPECT_EQ(d->Reset(p), Result::InvalidCall);
    held.Reset();

    // An injected failure.
    d->Failures().FailReset(Result::DriverInternalError);
    EXPECT_EQ(d->Reset(p), Result::DriverInternalError);
    // A failed Reset leaves the device waiting for another reset rather than lost again.
    EXPECT_EQ(d->TestCooperativeLevel(), Result::DeviceNotReset);

    // A new width makes it possible to check below that the viewport and back buffer follow the
    // new parameters.
    p.backBufferWidth = 128;
    ASSERT_EQ(d->Reset(p), Result::Ok);
    EXPECT_EQ(d->TestCooperativeLevel(), Result::Ok);
    EXPECT_EQ(d->Present(), Result::Ok);
    EXPECT_EQ(d->GetRenderState(RenderState::CullMode), uint32_t(CullMode::CounterClockwise))
        << "states are back at their defaults";
    EXPECT_EQ(d->GetViewport().width, 128u);
    Ref<Surface> bb;
    d->GetBackBuffer(0, 0, bb);
    EXPECT_EQ(bb->Width(), 128u);
    LockedRect lr;
    EXPECT_EQ(managed->LockRect(0, lr, nullptr, 0), Result::Ok) << "managed textures live on";
    managed->UnlockRect(0);
    // Five Reset calls were made and every one is counted, including the four refused ones.
    EXPECT_EQ(d.Log().Count(Call::Reset), 5u);
}

TEST(DeviceLife, ResetDropsBindingsAndRegisters)
{
    TestDevice d;
    Ref<Texture> bound;
    ASSERT_EQ(d->CreateTexture(8, 8, 1, Usage::RenderTarget, Format::A8R8G8B8, Pool::Default, bound),
              Result::Ok);
    d->SetTexture(0, bound.Get());
    // Nothing else holds the texture once this reference is dropped.
    bound.Reset(); // only the binding holds it now: reset releases it and goes through
    const float four[4] = {1, 2, 3, 4};
    d->SetVertexShaderConstantF(10, four, 1);
    PresentParameters p = Windowed();
    ASSERT_EQ(d->Reset(p), Result::Ok);
    Ref<BaseTexture> now;
    d->GetTexture(0, now);
    EXPECT_FALSE(now);
    // Filled with nines so that reading zero proves the reset cleared register 10 instead of
    // leaving the buffer untouched.
    float back[4] = {9, 9, 9, 9};
    d->GetVertexShaderConstantF(10, back, 1);
    EXPECT_EQ(back[0], 0.0f);
    // The binding was the texture's last holder, so dropping it at reset leaves no live objects.
    EXPECT_EQ(d->LiveObjects(), 0);
}

TEST(DeviceLife, ScenesNestNowhere)
{
    TestDevice d;
    EXPECT_EQ(d->EndScene(), Result::InvalidCall);
    EXPECT_EQ(d->BeginScene(), Result::Ok);
    EXPECT_EQ(d->BeginScene(), Result::InvalidCall);
    EXPECT_EQ(d->Present(), Result::InvalidCall) << "present inside a scene";
    EXPECT_EQ(d->EndScene(), Result::Ok);
    EXPECT_EQ(d->Present(), Result::Ok);
    // Only the present after EndScene counts; the one refused inside the scene does not.
    EXPECT_EQ(d->PresentCount(), 1u);
    // Total counts both BeginScene calls, the refused second one included.
    EXPECT_EQ(d.Log().Total(Call::BeginScene), 2u);
}

TEST(DeviceLife, FullScreenResetChangesTheShownMode)
{
    TestDevice d;
    PresentParameters p = Windowed(1024, 768);
    p.windowed = false;
    p.fullScreenRefreshRateHz = 75;
    ASSERT_EQ(d->Reset(p), Result::Ok);
    DisplayMode m;
    // The factory's adapter mode shows what the full-screen reset put on the display: 1024 wide at
    // 75 Hz.
    d.factory->GetAdapterDisplayMode(0, m);
    EXPECT_EQ(m.width, 1024u);
    EXPECT_EQ(m.refreshRate, 75u);
    p = Windowed();
    ASSERT_EQ(d->Reset(p), Result::Ok);
    d.factory->GetAdapterDisplayMode(0, m);
    // Going back to windowed restores the adapter's mode, here 1920 wide.
    EXPECT_EQ(m.width, 1920u);
}

// The window shows what the ramp makes of the picture, where its display can.
TEST(DeviceLife, TheDeviceWindowTakesEachRamp)
{
    os::ScriptedWindowSystem system;
    std::unique_ptr<os::Window> window = MakeCanvasWindow(system, 64, 32);
    ASSERT_NE(window, nullptr);
    PresentParameters params = Windowed(64, 32);
    params.deviceWindow = window.get();
    TestDevice d(CapsProfile::ShaderModel3, CreateFlags::HardwareVertexProcessing, params);
    GammaRamp ramp;
    for (int i = 0; i < 256; ++i)
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = uint16_t(i * 128);
    d->SetGammaRamp(0, 0, ramp);
    // A reference to the window's red ramp, so the later check reads whatever the second
    // SetGammaRamp left there.
    const std::vector<uint16_t>& shown = system.GetLastWindow()->GetGammaRed();
    ASSERT_EQ(shown.size(), 256u);
    EXPECT_EQ(shown[255], 255 * 128);
    // Swap chain 1 does not exist on this device, so this empty ramp never reaches the window.
    d->SetGammaRamp(1, 0, GammaRamp{});
    EXPECT_EQ(shown[255], 255 * 128) << "another swap chain's ramp is refused";
}

TEST(DeviceLife, GammaRampIsKeptAndLogged)
{
    TestDevice d;
    GammaRamp ramp;
    d->GetGammaRamp(0, ramp);
    // The identity ramp ends at full scale, 0xFFFF.
    EXPECT_EQ(ramp.red[255], 0xFFFF) << "identity at start";
    for (int i = 0; i < 256; ++i)
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = uint16_t(i * 256);
    d->SetGammaRamp(0, 0, ramp);
    GammaRamp back;
    d->GetGammaRamp(0, back);
    EXPECT_EQ(back, ramp);
    d->SetGammaRamp(0, 0, ramp);
    // Setting the same ramp twice logs two uploads; nothing is skipped because the ramp is
    // unchanged.
    EXPECT_EQ(d.Log().Count(Call::SetGammaRamp), 2u) << "every upload reaches the device";
}
