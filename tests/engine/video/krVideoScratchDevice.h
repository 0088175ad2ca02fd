#pragma once
// A video device that makes stand-in surfaces and textures of the kind asked
// for, so the stacks and pools can be tested before the device makes its own;
// it counts what it made and what was deleted, and can be told to fail.
#include "engine/video/krTexture.h"
#include "platform/gfxcpu/CpuFactory.h"
#include "tests/support/krVideoTestRig.h"

#include <vector>

class ScratchObject : public krTexture
{
public:
    ScratchObject(int32_t kind, int& deleted) : kind_(kind), deleted_(deleted) {}
    ~ScratchObject() override { ++deleted_; }
    int32_t GetType() const override { return kind_; }
    int32_t GetFormat() const override { return 0; }

private:
    int32_t kind_;
    int& deleted_;
};

class ScratchDevice : public D3D9Video
{
public:
    ScratchDevice() : D3D9Video(gfx::raster::CreateFactory()) {}
    // The pooled objects go while the counts they write to still exist.
    ~ScratchDevice() override { ReleasePooledBuffers(); }

    krTexture* CreateTexture(const krTextureDesc*, uint32_t) override { return Make(textureKind); }
    krTexture* CreateRenderTarget(const krTextureDesc*, int32_t, int32_t) override
    {
        return Make(krTexture::kRenderTargetSurfaceKind);
    }
    krTexture* CreateDepthStencil(const int32_t[2], int32_t, bool, krTexture*, int32_t, int32_t) override
    {
        return Make(krTexture::kDepthStencilSurfaceKind);
    }

    int32_t textureKind = 0; // what CreateTexture makes
    // Objects it made, deleted or not.
    int made = 0;
    int deleted = 0;
    bool fails = false;

private:
    krTexture* Make(int32_t kind)
    {
        if (fails) return nullptr;
        ++made;
        return new ScratchObject(kind, deleted);
    }
};
