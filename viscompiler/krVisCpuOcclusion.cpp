/*
 * BeginView clears the raster and fills it with every occluder piece under viewProjection times
 * the piece's world matrix. Test then counts each item's passing samples against that buffer, one
 * result per item.
 */
#include "viscompiler/krVisCpuOcclusion.h"

#include "viscompiler/krVisLevelGeometry.h"

void krVisCpuOcclusion::BeginView(const krVisView& view)
{
    raster_.Clear();
    for (const krVisPiece& piece : view.occluders)
        raster_.Fill(geometry_.View(piece), krVisObjectToClip(view.viewProjection, *piece.world));
}

void krVisCpuOcclusion::Test(const krVisView& view, const std::vector<const krVisItem*>& items,
                             std::vector<int32_t>& samples)
{
    // One sample count is pushed per item, in the items' order.
    samples.clear();
    for (const krVisItem* item : items)
        samples.push_back(CountSamples(view.viewProjection, *item));
}

int32_t krVisCpuOcclusion::CountSamples(const krMatrix44& viewProjection, const krVisItem& item) const
{
    int32_t found = 0;
    // Pieces first, then boxes, each given only the remaining budget, so the total never exceeds
    // kVisVisibleSamples and the loops stop once it is reached.
    for (size_t i = 0; i < item.pieces.size() && found < kVisVisibleSamples; ++i)
    {
        const krVisPiece& piece = item.pieces[i];
        found += raster_.Test(geometry_.View(piece), krVisObjectToClip(viewProjection, *piece.world),
                              kVisVisibleSamples - found);
    }
    for (size_t i = 0; i < item.boxes.size() && found < kVisVisibleSamples; ++i)
        found += raster_.TestBox(krVisObjectToClip(viewProjection, item.boxes[i]), kVisVisibleSamples - found);
    return found;
}
