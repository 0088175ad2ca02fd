/*
 * Copies a rectangle from the first level of a 2D texture into the same-sized rectangle of the
 * bound draw framebuffer. One oversized triangle covers the viewport, the scissor trims it to the
 * destination, and each pixel fetches the source texel at its own position plus the rectangles'
 * offset. The program, its uniform places and an empty vertex array are made on the first Draw and
 * kept. A failed link is remembered, so every later call returns false without asking again.
 */
#include "platform/gfxgl/GlCopyDraw.h"

#include "platform/gfxgl/GlPrograms.h"

#include <epoxy/gl.h>

#include <array>

namespace gfxgl
{
namespace
{

// One triangle over the whole viewport from the vertex number alone.
constexpr const char* kCopyVertex = "#version 330 core\n"
                                    "void main()\n"
                                    "{\n"
                                    "    gl_Position = vec4(gl_VertexID == 1 ? 3.0 : -1.0, "
                                    "gl_VertexID == 2 ? 3.0 : -1.0, 0.0, 1.0);\n"
                                    "}\n";
// The source texel under each pixel, moved by the rectangles' offset.
constexpr const char* kCopyPixel = "#version 330 core\n"
                                   "uniform sampler2D uSource;\n"
                                   "uniform ivec2 uOffset;\n"
                                   "out vec4 colour;\n"
                                   "void main()\n"
                                   "{\n"
                                   "    colour = texelFetch(uSource, ivec2(gl_FragCoord.xy) + uOffset, 0);\n"
                                   "}\n";

} // namespace

GlCopyDraw::~GlCopyDraw()
{
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
}

bool GlCopyDraw::Draws(const GlPlace& from, const gfx::Rect& sourceRect, const GlPlace& to,
                       const gfx::Rect& destRect)
{
    // If source and destination were the same texture, the draw would sample what it writes, which
    // GL leaves undefined. Equal internal formats and equal widths and heights mean a texel fetch
    // copies the values unscaled.
    return from.imageTarget == GL_TEXTURE_2D && from.level == 0 && from.texture != to.texture &&
           from.format && to.format && from.format->internalFormat == to.format->internalFormat &&
           sourceRect.Width() == destRect.Width() && sourceRect.Height() == destRect.Height();
}

bool GlCopyDraw::Draw(GlPrograms& programs, const GlPlace& from, const gfx::Rect& sourceRect,
                      const gfx::Rect& destRect)
{
    // After one failed link, Draw never asks the programs for the pair again.
    if (failed_) return false;
    if (!program_)
    {
        program_ = programs.Get(kCopyVertex, kCopyPixel).name;
        failed_ = program_ == 0;
        if (failed_) return false;
        offset_ = glGetUniformLocation(program_, "uOffset");
        source_ = glGetUniformLocation(program_, "uSource");
        // A core profile draws only with a vertex array bound, even one with no attributes, as
        // here.
        glGenVertexArrays(1, &vertexArray_);
    }
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, from.texture);
    // The first level, whatever level an earlier draw sampled from; that one is kept.
    int32_t baseLevel = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, &baseLevel);
    // The base level is moved to 0 only when it differs; texelFetch at level 0 then reads the
    // first level.
    if (baseLevel != 0) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // A blit copies the stored channels, an unused alpha too: the fetch reads
    // them unswizzled.
    const std::array<int32_t, 4> stored = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    const bool swizzled = from.format->swizzle != stored;
    if (swizzled) glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, stored.data());
    glUniform1i(source_, 0);
    // Rows run top first in both: the rectangles are GL's as they stand.
    glUniform2i(offset_, sourceRect.left - destRect.left, sourceRect.top - destRect.top);
    // The vertices (-1,-1), (3,-1) and (-1,3) cover the whole viewport. The scissor on the same
    // rectangle cuts the draw exactly to the destination.
    glViewport(destRect.left, destRect.top, destRect.Width(), destRect.Height());
    glEnable(GL_SCISSOR_TEST);
    glScissor(destRect.left, destRect.top, destRect.Width(), destRect.Height());
    // States left by earlier draws would otherwise test, cull, blend or mask the copied texels.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindVertexArray(vertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // The texture's own swizzle and base level go back, so later draws sample it as they set it.
    if (swizzled) glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, from.format->swizzle.data());
    if (baseLevel != 0) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, baseLevel);
    return true;
}

} // namespace gfxgl
