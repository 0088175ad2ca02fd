#pragma once
// The occlusion backend of the cpu depth rasteriser: one depth buffer, used by
// one thread at a time. Fill and test put a piece through the same transform,
// so a level object is never hidden by its own depth.
#include "viscompiler/krVisDepthRaster.h"
#include "viscompiler/krVisOcclusion.h"

class krVisLevelGeometry;

class krVisCpuOcclusion : public krVisOcclusion
{
public:
    explicit krVisCpuOcclusion(const krVisLevelGeometry& geometry, int32_t size = 1024)
        : geometry_(geometry), raster_(size)
    {
    }

    void BeginView(const krVisView& view) override;
    void Test(const krVisView& view, const std::vector<const krVisItem*>& items,
              std::vector<int32_t>& samples) override;

    // The passing samples of one item, at most kVisVisibleSamples.
    int32_t CountSamples(const krMatrix44& viewProjection, const krVisItem& item) const;

private:
    const krVisLevelGeometry& geometry_;
    krVisDepthRaster raster_;
};
