#pragma once
// A video device without a window whose LoadTexture gives a grid texture 64
// pixels wide for every name but "Missing.png", and that counts the loads.
#include "engine/core/config/krVariables.h"
#include "engine/video/d3d9/D3D9Video.h"
#include "engine/video/krTextureBridge.h"
#include "tests/support/krVideoTestRig.h"

#include <vector>

class FontTestVideo : public D3D9Video
{
public:
    FontTestVideo() : D3D9Video(gfx::Factory::Create(gfx::CapsProfile::ShaderModel3)) {}

    krTexture* LoadTexture(const krString& fileName) override
    {
        ++loads;
        if (fileName.EqualsW(u"Missing.png")) return nullptr;
        krTextureDesc desc{};
        desc.Width = desc.AllocWidth = 64;
        desc.Height = desc.AllocHeight = 32;
        desc.Levels = 1;
        return krTextureBridge::CreateFilled(this, desc, fileName, nullptr, 0);
    }

    int loads = 0;
};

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
