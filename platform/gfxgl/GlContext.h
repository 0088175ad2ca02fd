#pragma once
// The process's OpenGL 3.3 core context: EGL on Mesa's surfaceless platform,
// which needs no display (llvmpipe in CI, the GPU's driver on a desktop). Every
// device's backend draws through it into framebuffer objects, on the thread
// that made it.
#include "platform/gfxgl/GlPrograms.h"

#include <string>

namespace gfxgl
{

class GlContext
{
public:
    // The context, made on first use and kept until the process ends; null
    // when none can be made, with the reason in `why`.
    static GlContext* Shared(std::string& why);

    void MakeCurrent() const;
    const std::string& Renderer() const { return renderer_; }
    // Depth from 0 to 1 as the device has it (ARB_clip_control).
    bool ClipControl() const { return clipControl_; }
    bool S3tc() const { return s3tc_; }
    float MaxAnisotropy() const { return maxAnisotropy_; }
    // Linked programs live as long as the context: every device's backend shares them.
    GlPrograms& Programs() const { return programs_; }

private:
    GlContext() = default;
    static GlContext* Make(std::string& why);

    void* display_ = nullptr;
    void* context_ = nullptr;
    std::string renderer_;
    bool clipControl_ = false;
    bool s3tc_ = false;
    float maxAnisotropy_ = 1.0f;
    mutable GlPrograms programs_;
};

} // namespace gfxgl
