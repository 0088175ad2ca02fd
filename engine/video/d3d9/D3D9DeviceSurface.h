#pragma once
// An off-screen surface of the device (a colour target or a depth-stencil
// surface). It keeps what it was made with, so that the device can make its
// surface again after a reset; a refused surface is left without one.
#include "engine/video/D3D9DeviceObject.h"
#include "engine/video/krTexture.h"

class D3D9Video;
namespace gfx
{
class Device;
}

class D3D9DeviceSurface : public krTexture, public D3D9DeviceObject
{
public:
    gfx::Ref<gfx::Surface> GetDeviceSurface(int32_t) const override { return Surface; }
    void ReleaseDeviceObject() { Surface.Reset(); }

    D3D9Video* Video;
    gfx::Ref<gfx::Surface> Surface;
    gfx::Format Format;
    gfx::MultisampleType MultisampleType;
    uint32_t MultisampleQuality;

protected:
    D3D9DeviceSurface(D3D9Video* video, gfx::Format format, gfx::MultisampleType multisampleType,
                      uint32_t multisampleQuality)
        : Video(video), Format(format), MultisampleType(multisampleType),
          MultisampleQuality(multisampleQuality)
    {
    }

    // Null without a video or before its device is made.
    gfx::Device* Device() const;
    // The four lines of a refused surface: failedLine, its size, its format and
    // flagLine with the flag as 0 or 1.
    void ReportRefused(const char* failedLine, int32_t width, int32_t height, const char* flagLine,
                       bool flag) const;
};
