/*
 * Shared helpers of off-screen surfaces: getting the device and printing a refused surface.
 */
#include "engine/video/d3d9/D3D9DeviceSurface.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/video/d3d9/D3D9Video.h"

gfx::Device* D3D9DeviceSurface::Device() const
{
    return Video ? Video->GetDevice() : nullptr;
}

// Prints four level-1 lines. The format is printed as the numeric value of the device format.
void D3D9DeviceSurface::ReportRefused(const char* failedLine, int32_t width, int32_t height,
                                      const char* flagLine, bool flag) const
{
    krConsoleHub::PrintfLevel1(failedLine);
    krConsoleHub::PrintfLevel1("D3D9Video: Size = %d, %d", width, height);
    krConsoleHub::PrintfLevel1("D3D9Video: Format = %d", int32_t(Format));
    krConsoleHub::PrintfLevel1(flagLine, flag ? 1 : 0);
}
