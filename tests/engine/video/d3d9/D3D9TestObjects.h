/*
 * TestSurfaceObject is built once from a kind number and afterwards only hands out what it made: a
 * sampler binding for the 2D texture kind alone, and the same surface for whatever level is asked.
 * DeviceTest owns the video through owned, and video, declared after it, refers to that object, so
 * the member order must stay. Its constructor opens a 640 x 480 renderer and empties the call
 * record, so a test sees only its own calls.
 */
#pragma once
// A device opened on a test window with its record emptied, and texture and
// surface objects of the kinds the device binds, copies and reads back, each
// over real graphics-layer storage.
#include "engine/video/D3D9DeviceObject.h"
#include "engine/video/krVertexElement.h"
#include "tests/support/krVideoTestRig.h"

#include <gtest/gtest.h>

class TestSurfaceObject : public krTexture, public D3D9DeviceObject
{
public:
    // kind 0 a 2D render-target texture, 3 a cube face, 5 a render-target surface.
    TestSurfaceObject(gfx::Device& device, int32_t kind, uint32_t width, uint32_t height,
                      gfx::Format format = gfx::Format::A8R8G8B8)
        : kind_(kind), width_(width), height_(height)
    {
        if (kind == 0)
        {
            device.CreateTexture(width, height, 1, gfx::Usage::RenderTarget, format, gfx::Pool::Default,
                                 texture_);
            // Only this kind fills binding; for the other kinds it keeps its default value.
            binding.texture = texture_.Get();
            texture_->GetSurfaceLevel(0, surface_);
        }
        else if (kind == 3)
        {
            device.CreateCubeTexture(width, 1, gfx::Usage::RenderTarget, format, gfx::Pool::Default, cube_);
            // The cube kind exposes only its positive-X face at level 0; width gives the face
            // size, and height is used only for the reported height.
            cube_->GetCubeMapSurface(gfx::CubeFace::PositiveX, 0, surface_);
        }
        else
        {
            // Any kind other than 0 and 3 is a plain render-target surface without multisampling.
            device.CreateRenderTarget(width, height, format, gfx::MultisampleType::None, 0, false, surface_);
        }
    }

    int32_t GetType() const override { return kind_; }
    int32_t GetFormat() const override { return 0; }

    bool GetSamplerBinding(D3D9SamplerBinding& out) const override
    {
        if (kind_ != 0) return false;
        out = binding;
        return true;
    }
    gfx::Ref<gfx::Surface> GetDeviceSurface(int32_t) const override { return surface_; }
    int32_t GetDeviceImageWidth() const override { return int32_t(width_); }
    int32_t GetDeviceImageHeight() const override { return int32_t(height_); }

    D3D9SamplerBinding binding; // what a sampler stage gets

private:
    int32_t kind_;
    uint32_t width_;
    uint32_t height_;
    gfx::Ref<gfx::Texture> texture_;
    gfx::Ref<gfx::CubeTexture> cube_;
    gfx::Ref<gfx::Surface> surface_;
};

class DeviceTest : public ::testing::Test
{
protected:
    explicit DeviceTest(gfx::CapsProfile profile = gfx::CapsProfile::ShaderModel3)
        : owned(MakeTestVideo(profile))
    {
        CreateTestRenderer(video, window, 640, 480);
        device().GetRecorder().Clear();
    }

    gfx::Device& device() { return *video.GetDevice(); }
    size_t Count(gfx::Call call) { return device().GetRecorder().Count(call); }

    std::unique_ptr<D3D9Video> owned;
    D3D9Video& video = *owned;
    TestVideoWindow window;
};
