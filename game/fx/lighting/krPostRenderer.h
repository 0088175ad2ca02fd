#pragma once
// What draws over the finished picture of a deferred frame (the lens drops):
// it registers with the renderer and is called once the picture is on its
// output, which is still the bound target.
struct krRenderContext;
class krTexture;

class krPostRenderer
{
public:
    virtual ~krPostRenderer() = default;
    // picture: the lit frame; invSize: one over its width and height.
    virtual void Render(const krRenderContext& render, krTexture* picture, const float* invSize) = 0;
};
