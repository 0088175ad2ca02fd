/*
 * Helpers shared by the graphics tests: a windowed presentation setup, and a TestDevice that
 * builds a CPU raster factory for a caps profile plus a device on adapter 0. There is also a
 * two-element vertex layout and a builder for shader programs by stage and target. Tests reach the
 * device through TestDevice's arrow operator and its call log through Log.
 */
#pragma once
// A factory and a windowed device for the graphics layer's tests.
#include "platform/gfx/Device.h"
#include "platform/gfxcpu/CpuFactory.h"

#include <gtest/gtest.h>

namespace gfxtest
{

// The defaults give a 64x32 X8R8G8B8 back buffer with a D24S8 depth surface. Tests with tight
// memory budgets pass a smaller size and no depth.
inline gfx::PresentParameters Windowed(uint32_t width = 64, uint32_t height = 32, bool depth = true)
{
    gfx::PresentParameters p;
    p.backBufferWidth = width;
    p.backBufferHeight = height;
    p.backBufferFormat = gfx::Format::X8R8G8B8;
    p.windowed = true;
    p.enableAutoDepthStencil = depth;
    p.autoDepthStencilFormat = gfx::Format::D24S8;
    p.presentationInterval = gfx::PresentInterval::Immediate;
    return p;
}

struct TestDevice
{
    gfx::Ref<gfx::Factory> factory;
    gfx::Ref<gfx::Device> device;

    explicit TestDevice(gfx::CapsProfile profile = gfx::CapsProfile::ShaderModel3,
                        uint32_t processing = gfx::CreateFlags::HardwareVertexProcessing,
                        gfx::PresentParameters params = Windowed())
        : factory(gfx::raster::CreateFactory(profile))
    {
        // EXPECT rather than ASSERT, because the check runs in a constructor. A failed creation
        // marks the test failed and the test carries on.
        EXPECT_EQ(factory->CreateDevice(0, gfx::DeviceType::Hal, nullptr, processing, params, device),
                  gfx::Result::Ok);
    }

    gfx::Device* operator->() const { return device.Get(); }
    gfx::Recorder& Log() const { return device->GetRecorder(); }
};

// Position (three floats) and a colour word: 16 bytes a vertex on stream 0.
inline const gfx::VertexElement kPositionColour[] = {
    {0, 0, uint8_t(gfx::DeclType::Float3), 0, uint8_t(gfx::DeclUsage::Position), 0},
    {0, 12, uint8_t(gfx::DeclType::Color), 0, uint8_t(gfx::DeclUsage::Color), 0},
    gfx::kDeclEnd,
};

// The code carries only a stage, a target name and the entry point main. Creation calls judge the
// target against the stage and the device.
inline gfx::ShaderCodePtr Program(gfx::ShaderStage stage, const char* target)
{
    auto code = std::make_shared<gfx::ShaderCode>();
    code->stage = stage;
    code->target = target;
    code->entryPoint = "main";
    return code;
}

} // namespace gfxtest
