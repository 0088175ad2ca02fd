#pragma once
// A video device open on a test window that reads textures through its own
// loaders, and a grid picture 64 x 32 pixels for user fonts.
#include "engine/core/config/krVariables.h"
#include "engine/video/d3d9/D3D9Video.h"
#include "engine/video/shaders/krShaderDefines.h"
#include "engine/video/textures/krTextureLoader.h"
#include "platform/gfxcpu/CpuFactory.h"
#include "tests/support/krVideoTestRig.h"
#include "tools/testimages/PngWriter.h"
#include "tools/testimages/TestPictures.h"

#include <string>

class FontTestVideo : public D3D9Video
{
public:
    FontTestVideo() : D3D9Video(FreshFactory())
    {
        RegisterTextureLoaders();
        CreateTestRenderer(*this, window_, 640, 480);
    }

private:
    // Every first device start adds to the program-wide shader definitions.
    static gfx::Ref<gfx::Factory> FreshFactory()
    {
        GlobalShaderDefines().clear();
        return gfx::raster::CreateFactory(gfx::CapsProfile::ShaderModel3);
    }

    TestVideoWindow window_;
};

inline std::string FontGridPng()
{
    const gfx::Image grid = gfxtest::MakeArgbImage(
        64, 32, [](uint32_t x, uint32_t y) { return (x / 8 + y / 8) % 2 ? 0xFFFFFFFFu : 0x00000000u; });
    const std::vector<uint8_t> png = gfxtest::WritePng(grid.View());
    return {png.begin(), png.end()};
}

// Sets a configuration variable for one test, back to its default afterwards.
class ScopedFontVariable
{
public:
    ScopedFontVariable(const char16_t* name, const char16_t* value, const char16_t* defaultValue)
        : name_(name), default_(defaultValue)
    {
        krVariables.Set(name_, krString(value));
    }
    ~ScopedFontVariable() { krVariables.Set(name_, default_); }

private:
    krString name_;
    krString default_;
};
