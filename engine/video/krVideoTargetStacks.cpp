#include "engine/video/krVideo.h"

namespace
{

// The entry below the top, which becomes the top again. The bottom entry
// stays: a pop with nothing pushed falls back to the device's own buffer.
krTargetEntry PopEntry(std::vector<krTargetEntry>& stack)
{
    if (stack.size() <= 1) return {};
    stack.pop_back();
    return stack.back();
}

} // namespace

void krVideo::PushRenderTarget(krTexture* target, int32_t index)
{
    RenderTargetStack.push_back({target, index});
    SetRenderTarget(target, index);
}

krTexture* krVideo::PopRenderTarget()
{
    const krTargetEntry top = PopEntry(RenderTargetStack);
    SetRenderTarget(top.object, top.index);
    return top.object;
}

void krVideo::PushDepthStencil(krTexture* depth, int32_t level)
{
    DepthStencilStack.push_back({depth, level});
    SetDepthStencil(depth, level);
}

krTexture* krVideo::PopDepthStencil()
{
    const krTargetEntry top = PopEntry(DepthStencilStack);
    SetDepthStencil(top.object, top.index);
    return top.object;
}
