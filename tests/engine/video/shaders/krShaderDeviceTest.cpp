/*
 * Stands a recording krShaderDevice in for a video device, so that a vertex program can be
 * compiled and applied against it and then checked by what it asked of the device. The device
 * wraps a gfx device from the CPU raster factory only so that GetDevice and GetCaps have something
 * to return. Every other override counts the call, records it or ignores it. The test compiles
 * through a krShaderDescription whose Device points at the recorder, applies the program with a
 * one-float parameter block, and reads back the recorder's public fields.
 */
#include "engine/video/shaders/krShaderDevice.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/video/shaders/krShaderCompiler.h"
#include "engine/video/shaders/krShaderDescription.h"
#include "engine/video/shaders/krShaderParams.h"
#include "platform/gfx/Device.h"
#include "platform/gfxcpu/CpuFactory.h"
#include "tests/engine/video/shaders/krShaderTestPrograms.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{

// A device for the shaders that is no video device: what the shaders ask of it
// is all they get.
class RecordingShaderDevice : public krShaderDevice
{
public:
    // The gfx device is handed back through CreateDevice's out parameter, so the test's first
    // assertion that GetDevice is non-null is what shows creation worked.
    RecordingShaderDevice() : factory_(gfx::raster::CreateFactory())
    {
        gfx::PresentParameters params;
        params.backBufferWidth = 64;
        params.backBufferHeight = 32;
        params.windowed = true;
        params.presentationInterval = gfx::PresentInterval::Immediate;
        factory_->CreateDevice(0, gfx::DeviceType::Hal, nullptr, gfx::CreateFlags::HardwareVertexProcessing,
                               params, device_);
    }

    gfx::Device* GetDevice() const override { return device_.Get(); }
    const gfx::Caps& GetCaps() const override { return device_->GetDeviceCaps(); }
    int32_t PixelProgramModel() const override { return 30; }
    const krString& PixelProgramTarget() const override { return pixelTarget_; }
    const krString& VertexProgramTarget() const override { return vertexTarget_; }
    bool HasHardwareVertexShaders() const override { return true; }
    bool HasHardwareTransform() const override { return true; }
    // Render states and texture stage states share one counter, so StateMark moves on any state
    // write; the test needs only that it rose above zero.
    void SetRenderState(gfx::RenderState, uint32_t) override { ++states; }
    void SetTextureStageState(int32_t, gfx::TextureStageState, uint32_t) override { ++states; }
    uint64_t StateMark() const override { return states; }
    void SetTexture(int32_t, krTexture*) override {}
    // Each upload is kept as the pair of its two register values, in call order, so the test can
    // compare the whole sequence at once.
    void SetVertexConstants(const int32_t registers[2], krShaderParamEntry*) override
    {
        vertexConstants.emplace_back(registers[0], registers[1]);
    }
    void SetPixelConstants(const int32_t[2], krShaderParamEntry*) override {}
    void FlushConstants() override {}
    void BindVertexShader(gfx::VertexShader* shader) override { boundVertex = shader; }
    void BindPixelShader(gfx::PixelShader*) override {}
    void UseSoftwareVertexProcessing(bool on) override { software = on; }
    bool Mirrored() const override { return false; }
    void RemoveShader(krShaderInstance*) override {}

    uint64_t states = 0;
    std::vector<std::pair<int32_t, int32_t>> vertexConstants;
    gfx::VertexShader* boundVertex = nullptr;
    // Starts true so that the test can see the program turn software vertex processing off.
    bool software = true;

private:
    gfx::Ref<gfx::Factory> factory_;
    gfx::Ref<gfx::Device> device_;
    krString pixelTarget_{u"ps_3_0"};
    krString vertexTarget_{u"vs_3_0"};
};

TEST(krShaderDevice, ProgramsCompileAndApplyThroughTheShadersOwnViewOfTheDevice)
{
    ShaderTestMount mount;
    RecordingShaderDevice device;
    ASSERT_NE(device.GetDevice(), nullptr);
    krShaderDescription description;
    description.Device = &device;
    // Compiled with no extra arguments; a null result ends the test before Apply would use it.
    krVertexProgram* program = CompileVertexProgram(description, krString(u"Shaders\\Test.vsh"), {});
    ASSERT_NE(program, nullptr);

    krShaderParams block;
    block.SetFloat(block.AddParam(krString(u"World"), krShaderParamFloat, false, false), 1.0f);
    krBindingCache cache;
    // Apply is the call that drives every device call recorded above; the block supplies the World
    // value.
    program->Apply(&block, cache);
    EXPECT_NE(device.boundVertex, nullptr);
    EXPECT_FALSE(device.software);
    // Exactly one vertex-constant upload is expected, with register values 0 and 4.
    EXPECT_EQ(device.vertexConstants, (std::vector<std::pair<int32_t, int32_t>>{{0, 4}}));
    EXPECT_GT(device.states, 0u);
    ReleaseVertexProgram(program);
}

} // namespace
