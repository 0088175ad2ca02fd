/*
 * Draws, clears, copies and presents through OpenGL, returning false for work it declines so the
 * caller can do it another way. Surfaces and textures reach GL through mirrors_, which fills a
 * GlPlace (texture name, image target, level) before each use and is told through NoteDrawn after
 * GL writes into them. One framebuffer serves both draws and clears. BindTargets remembers its
 * attached images in boundTargets_, so an identical binding skips reattaching and reuses the
 * stored completeness; the Forget methods reset that memory. Occlusion counts are kept as pending
 * queries and added into the counters in SettleCounters. Fences map increasing numbers to GL sync
 * objects.
 */
#include "platform/gfxgl/GlBackend.h"

#include "platform/gfx/ColorCodec.h"
#include "platform/gfx/FormatInfo.h"
#include "platform/gfx/SurfaceOps.h"
#include "platform/gfxgl/GlHeap.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace gfxgl
{
namespace
{

// Indexed ranges use indexOffset as a byte offset into the bound element buffer; both paths draw
// range.instances instances.
void DrawRange(const GlDrawRange& range)
{
    if (range.indexed)
        glDrawElementsInstancedBaseVertex(range.mode, int32_t(range.count), range.indexType,
                                          reinterpret_cast<const void*>(range.indexOffset),
                                          int32_t(range.instances), range.baseVertex);
    else
        glDrawArraysInstanced(range.mode, int32_t(range.first), int32_t(range.count),
                              int32_t(range.instances));
}

} // namespace

std::array<gfx::Surface*, 5> GlBackend::AllTargets(const gfx::raster::DrawCall& call)
{
    // Depth comes last; DrawsInto relies on this when it drops the depth entry with back().
    return {call.target, call.moreTargets[0], call.moreTargets[1], call.moreTargets[2], call.depth};
}

bool GlBackend::DrawsInto(const gfx::raster::DrawCall& call, const gfx::BaseTexture& texture)
{
    std::array<gfx::Surface*, 5> written = AllTargets(call);
    // A depth texture that the draw only tests against may be read by it, as
    // the light passes read the frame's depth.
    const gfx::PipelineState& s = *call.state;
    // Depth counts as written only if depth testing with writes is on, or stencil is enabled with
    // a non-zero write mask. A draw with ZWriteEnable off and stencil disabled may therefore
    // sample its own depth texture.
    if (!s.Get(gfx::RenderState::ZEnable) || !s.Get(gfx::RenderState::ZWriteEnable))
        if (!s.Get(gfx::RenderState::StencilEnable) || !s.Get(gfx::RenderState::StencilWriteMask))
            written.back() = nullptr;
    // A surface is compared by its container, so any level of the sampled texture counts as drawn
    // into.
    for (const gfx::Surface* w : written)
        if (w && w->Container() == &texture) return true;
    return false;
}

GlBackend::GlBackend(const GlContext& context, LineSink report)
    : context_(context), report_(std::move(report)), mirrors_(context.S3tc()),
      samplers_(context.MaxAnisotropy())
{
    KeepFreedMemoryForDrawing();
    context_.MakeCurrent();
    glGenFramebuffers(1, &framebuffer_);
    glGenBuffers(2, constantBuffers_);
    vertices_ = std::make_unique<GlVertices>();
}

GlBackend::GlBackend(std::unique_ptr<GlContext> windowContext, LineSink report)
    : GlBackend(*windowContext, std::move(report))
{
    // The delegating constructor has already bound context_ to the object windowContext points at;
    // moving the pointer leaves that object in place. Holding ownContext_ is what lets Present
    // work.
    ownContext_ = std::move(windowContext);
}

GlBackend::~GlBackend()
{
    // The context must be current before GL objects are deleted. Fences whose sync is null were
    // already deleted by FenceDone.
    context_.MakeCurrent();
    for (auto& [number, sync] : fences_)
        if (sync) glDeleteSync(static_cast<GLsync>(sync));
    glDeleteFramebuffers(1, &framebuffer_);
    if (presentFramebuffer_) glDeleteFramebuffers(1, &presentFramebuffer_);
    if (copyFramebuffers_[0]) glDeleteFramebuffers(2, copyFramebuffers_);
    glDeleteBuffers(2, constantBuffers_);
    for (const PendingSamples& p : pendingSamples_)
        glDeleteQueries(1, &p.query);
    if (!freeQueries_.empty()) glDeleteQueries(int32_t(freeQueries_.size()), freeQueries_.data());
}

bool GlBackend::BindTargets(const ColorTargets& colors, gfx::Surface* depth)
{
    std::array<GlPlace, kColorTargets> colorPlaces;
    GlPlace depthPlace;
    // images holds three values per slot: texture, image target and level. The colour slots come
    // first and depth takes indices 12 to 14.
    BoundTargets images{};
    for (size_t i = 0; i < kColorTargets; ++i)
    {
        // A target without memory takes the draw's colour nowhere: depth alone is drawn.
        const gfx::Surface* color = colors[i];
        // The slot stays zero, so the framebuffer gets no colour attachment there.
        if (!color || color->GetFormat() == gfx::Format::NullTarget) continue;
        GlPlace& place = colorPlaces[i];
        // A target that cannot be synced, or a colour target with depth storage, fails before the
        // framebuffer is touched.
        if (!mirrors_.SyncSurface(*color, place) || place.format->storage == GlStorage::Depth) return false;
        images[3 * i] = place.texture, images[3 * i + 1] = place.imageTarget, images[3 * i + 2] = place.level;
    }
    if (depth &&
        (!mirrors_.SyncSurface(*depth, depthPlace) || depthPlace.format->storage != GlStorage::Depth))
        return false;
    if (depth)
        images[12] = depthPlace.texture, images[13] = depthPlace.imageTarget, images[14] = depthPlace.level;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // The framebuffer keeps its attachments from the draw before when they are the same images.
    if (boundTargets_ && *boundTargets_ == images) return boundComplete_;
    std::array<uint32_t, kColorTargets> drawBuffers{};
    for (size_t i = 0; i < kColorTargets; ++i)
    {
        const GlPlace& place = colorPlaces[i];
        // Every slot is rewritten; empty places pass texture 0, which detaches whatever was there
        // before.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + uint32_t(i),
                               place.texture ? place.imageTarget : GL_TEXTURE_2D, place.texture,
                               int32_t(place.level));
        // Empty slots get GL_NONE, so fragment outputs to them are discarded.
        drawBuffers[i] = place.texture ? GL_COLOR_ATTACHMENT0 + uint32_t(i) : GL_NONE;
    }
    // One attachment point at a time: the other is emptied.
    const bool stencil = depth && depthPlace.format->stencil;
    // With a stencil format the combined point is used and the plain depth point is emptied;
    // without one it is the reverse. No old image is left on the other point.
    glFramebufferTexture2D(GL_FRAMEBUFFER, stencil ? GL_DEPTH_ATTACHMENT : GL_DEPTH_STENCIL_ATTACHMENT,
                           GL_TEXTURE_2D, 0, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                           depth ? depthPlace.imageTarget : GL_TEXTURE_2D, depthPlace.texture,
                           int32_t(depthPlace.level));
    glDrawBuffers(int32_t(kColorTargets), drawBuffers.data());
    boundTargets_ = images;
    // Completeness is stored even when false, so an identical binding later fails without asking
    // GL again.
    boundComplete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    return boundComplete_;
}

bool GlBackend::Draw(const gfx::raster::DrawCall& call)
{
    const bool programs = call.vertexShader || call.pixelShader;
    const bool drawn = programs ? DrawWithPrograms(call) : DrawFixedFunction(call);
    // The drawn and declined totals count every call.
    ++(drawn ? drawn_ : declined_);
    return drawn;
}

bool GlBackend::BindTextures(const gfx::raster::DrawCall& call, const FixedProgram& program)
{
    for (uint32_t i = 0; i < gfx::kTextureStages; ++i)
    {
        // Only the stages the program samples are bound, each on texture unit i with sampler
        // uniform i pointing to it.
        if (!(program.sampledStages & (1u << i))) continue;
        const gfx::BaseTexture& t = *call.textures[i];
        // Drawing into what the draw samples is left to the CPU, which copies it first.
        if (DrawsInto(call, t)) return false;
        // Uploads bind on the active unit: the texture's own.
        glActiveTexture(GL_TEXTURE0 + i);
        GlPlace place;
        if (!mirrors_.SyncTexture(t, place)) return false;
        ApplyFirstLevel(*call.state, i, t, place.target, place.texture);
        samplers_.Bind(*call.state, i, i);
        glUniform1i(program.samplers[i], int32_t(i));
    }
    // Unit 0 is left active for the GL calls that follow.
    glActiveTexture(GL_TEXTURE0);
    return true;
}

void GlBackend::Submit(const gfx::raster::DrawCall& call, const GlDrawRange& range)
{
    // Without a depth surface, the render states get 0 depth bits and no stencil.
    const gfx::FormatInfo* depth = call.depth ? &gfx::GetFormatInfo(call.depth->GetFormat()) : nullptr;
    ApplyRenderStates(*call.state, depth ? depth->depthBits : 0, depth && depth->hasStencil,
                      IsPretransformed(*call.elements));
    // Occlusion queries count what passes; the results are collected when a
    // counter is read, so that a draw waits for no other.
    uint32_t samplesQuery = 0;
    // A query is used only while some counter is open, and freed query names are reused before new
    // ones are made.
    if (!counters_.empty())
    {
        if (freeQueries_.empty())
            glGenQueries(1, &samplesQuery);
        else
            samplesQuery = freeQueries_.back(), freeQueries_.pop_back();
        glBeginQuery(GL_SAMPLES_PASSED, samplesQuery);
    }
    DrawRange(range);
    const bool lines =
        call.type == gfx::PrimitiveType::LineList || call.type == gfx::PrimitiveType::LineStrip;
    // With LastPixel set, lines get an extra range for their end points from vertices_.
    if (lines && call.state->Get(gfx::RenderState::LastPixel))
    {
        GlDrawRange ends;
        vertices_->BindLineEnds(call, range, ends);
        DrawRange(ends);
    }
    if (samplesQuery)
    {
        glEndQuery(GL_SAMPLES_PASSED);
        // counters_ is copied into the entry, so later Open and Close calls do not change who
        // receives this query's samples.
        pendingSamples_.push_back({samplesQuery, counters_});
        // Counters nobody reads leave no endless list behind.
        if (pendingSamples_.size() >= kMostPendingSamples) SettleCounters();
    }
    // Each target the call names is reported to mirrors_, including the depth surface.
    for (const gfx::Surface* s : AllTargets(call))
        if (s) mirrors_.NoteDrawn(*s);
}

const GlBackend::FixedProgram* GlBackend::FixedFunctionProgramOf(const gfx::raster::DrawCall& call)
{
    FixedFunctionKey key;
    if (!FixedFunctionKeyOf(call, context_.ClipControl(), key)) return nullptr;
    auto it = fixedPrograms_.find(key);
    // An entry is stored even when building gives no program name, so a failed build is found, not
    // retried, on later draws with the same key.
    if (it != fixedPrograms_.end()) return &it->second;
    FixedProgram made;
    FixedFunctionProgram ff;
    if (WriteFixedFunction(call, context_.ClipControl(), ff))
    {
        context_.MakeCurrent();
        made.name = context_.Programs().Get(ff.vertex, ff.pixel).name;
        made.sampledStages = ff.sampledStages;
    }
    if (made.name)
    {
        const uint32_t p = made.name;
        // Each location is looked up once per program. A name the program lacks gives -1, and GL
        // ignores uniform calls on -1.
        made.transform = glGetUniformLocation(p, "uTransform");
        made.viewport = glGetUniformLocation(p, "uViewport");
        made.halfPixel = glGetUniformLocation(p, "uHalfPixel");
        made.factor = glGetUniformLocation(p, "uFactor");
        made.constant = glGetUniformLocation(p, "uConstant");
        made.alphaRef = glGetUniformLocation(p, "uAlphaRef");
        for (uint32_t i = 0; i < gfx::kTextureStages; ++i)
            made.samplers[i] = glGetUniformLocation(p, ("uSampler" + std::to_string(i)).c_str());
    }
    return &fixedPrograms_.emplace(key, made).first->second;
}

bool GlBackend::DrawFixedFunction(const gfx::raster::DrawCall& call)
{
    const FixedProgram* found = FixedFunctionProgramOf(call);
    // Our own text that does not link: the CPU draws it rather than nothing.
    if (!found || !found->name) return false;
    const FixedProgram& program = *found;
    context_.MakeCurrent();
    glUseProgram(program.name);
    // Only call.target is bound for colour.
    if (!BindTargets({call.target}, call.depth) || !BindTextures(call, program)) return false;
    GlDrawRange range;
    // These defaults stand in for attributes the vertex data lacks: white diffuse, black specular,
    // and texture coordinates (0, 0, 0, 1).
    vertices_->SetDefault(kDiffuseLocation, 1, 1, 1, 1);
    vertices_->SetDefault(kSpecularLocation, 0, 0, 0, 0);
    for (int32_t i = 0; i < 8; ++i)
        vertices_->SetDefault(kFirstTexCoordLocation + i, 0, 0, 0, 1);
    if (!vertices_->Bind(call, FixedFunctionLocation, range)) return false;

    const gfx::PipelineState& s = *call.state;
    // The matrices are multiplied in the order world, view, projection.
    const gfx::Matrix4 wvp =
        Multiply(Multiply(s.Transform(gfx::TransformType::World), s.Transform(gfx::TransformType::View)),
                 s.Transform(gfx::TransformType::Projection));
    glUniformMatrix4fv(program.transform, 1, GL_FALSE, wvp.m);
    const gfx::Viewport& vp = s.viewport;
    // Width and height are clamped to 1, so a zero-sized viewport cannot divide by zero; a
    // 640-wide viewport gives 1/640 for halfPixel.
    glUniform4f(program.viewport, float(vp.x), float(vp.y), float(std::max(vp.width, 1u)),
                float(std::max(vp.height, 1u)));
    glUniform2f(program.halfPixel, 1.0f / float(std::max(vp.width, 1u)),
                1.0f / float(std::max(vp.height, 1u)));
    const gfx::ColorValue factor = gfx::ArgbToColor(s.Get(gfx::RenderState::TextureFactor));
    glUniform4f(program.factor, factor.r, factor.g, factor.b, factor.a);
    float constants[4 * gfx::kTextureStages];
    for (uint32_t i = 0; i < gfx::kTextureStages; ++i)
    {
        const gfx::ColorValue c = gfx::ArgbToColor(s.Get(i, gfx::TextureStageState::Constant));
        constants[4 * i] = c.r, constants[4 * i + 1] = c.g, constants[4 * i + 2] = c.b,
                      constants[4 * i + 3] = c.a;
    }
    glUniform4fv(program.constant, int32_t(gfx::kTextureStages), constants);
    // Only the low byte of AlphaRef is used, as a float: 0x1FF becomes 255.
    glUniform1f(program.alphaRef, float(s.Get(gfx::RenderState::AlphaRef) & 0xFF));
    Submit(call, range);
    return true;
}

void GlBackend::BeforeClear(const std::array<gfx::Surface*, 4>& targets, gfx::Surface* depth)
{
    // Attaching images ends llvmpipe's batch of work: the clears and the draws
    // after them share one framebuffer rather than one each.
    context_.MakeCurrent();
    // The result is ignored; the clears check their own binding through BindForClear.
    BindTargets(targets, depth);
}

int32_t GlBackend::BoundSlot(const GlPlace& place) const
{
    if (!boundTargets_) return -1;
    const BoundTargets& images = *boundTargets_;
    // The last index, kColorTargets, is the depth slot, so one loop finds both colour and depth
    // images.
    for (size_t i = 0; i <= kColorTargets; ++i)
        if (images[3 * i] == place.texture && images[3 * i + 1] == place.imageTarget &&
            images[3 * i + 2] == place.level)
            return int32_t(i);
    return -1;
}

int32_t GlBackend::BindForClear(gfx::Surface& surface, bool depth)
{
    context_.MakeCurrent();
    GlPlace place;
    if (!mirrors_.SyncSurface(surface, place) || (place.format->storage == GlStorage::Depth) != depth)
        return -1;
    const int32_t slot = BoundSlot(place);
    // The surface only counts as attached if it sits in the expected part: the depth slot for
    // depth, a colour slot for colour.
    const bool attached = depth ? slot == int32_t(kColorTargets) : slot >= 0 && slot < int32_t(kColorTargets);
    if (attached)
    {
        // Copy and Present bind other framebuffers, so framebuffer_ is bound again before clearing
        // through it.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        return boundComplete_ ? slot : -1;
    }
    // Otherwise the surface becomes the only attachment: colour in slot 0 and depth in slot
    // kColorTargets.
    const bool bound = depth ? BindTargets({}, &surface) : BindTargets({&surface}, nullptr);
    return !bound ? -1 : depth ? int32_t(kColorTargets) : 0;
}

bool GlBackend::ClearColor(gfx::Surface& target, const gfx::Rect& rect, uint32_t argb)
{
    if (gfx::IsEmpty(rect)) return true;
    const int32_t slot = BindForClear(target, false);
    if (slot < 0) return false;
    const gfx::ColorValue c = gfx::ArgbToColor(argb);
    const float colour[4] = {c.r, c.g, c.b, c.a};
    // The scissor confines the clear to rect, and the colour mask is forced on so the last draw's
    // write mask cannot block the clear.
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearBufferfv(GL_COLOR, slot, colour);
    mirrors_.NoteDrawn(target);
    return true;
}

bool GlBackend::ClearDepth(gfx::Surface& depth, const gfx::Rect& rect, bool clearDepth, float z,
                           bool clearStencil, uint32_t stencil)
{
    if (gfx::IsEmpty(rect)) return true;
    if (BindForClear(depth, true) < 0) return false;
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    glDepthMask(GL_TRUE);
    // Depth and stencil write masks are opened for the same reason; the stencil value keeps only
    // its low 8 bits.
    glStencilMask(0xFFFFFFFFu);
    const int32_t s = int32_t(stencil & 0xFF);
    if (clearDepth) glClearBufferfv(GL_DEPTH, 0, &z);
    if (clearStencil) glClearBufferiv(GL_STENCIL, 0, &s);
    mirrors_.NoteDrawn(depth);
    return true;
}

uint64_t GlBackend::InsertFence()
{
    context_.MakeCurrent();
    GLsync sync = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (!sync) return 0;
    // Fence numbers start at 1 and are never reused; 0 means no fence could be made.
    fences_[++lastFence_] = sync;
    return lastFence_;
}

bool GlBackend::FenceDone(uint64_t fence, bool flush)
{
    auto it = fences_.find(fence);
    // An unknown number, or a fence already settled, counts as done.
    if (it == fences_.end() || !it->second) return true;
    context_.MakeCurrent();
    auto* sync = static_cast<GLsync>(it->second);
    // A zero timeout only polls; the flush bit submits pending commands so the fence can signal at
    // all.
    const uint32_t status = glClientWaitSync(sync, flush ? GL_SYNC_FLUSH_COMMANDS_BIT : 0, 0);
    if (status == GL_TIMEOUT_EXPIRED) return false;
    glDeleteSync(sync); // signalled, or failed: nothing left to wait for
    it->second = nullptr;
    return true;
}

void GlBackend::ForgetFence(uint64_t fence)
{
    auto it = fences_.find(fence);
    // Once the entry is erased, FenceDone on this number returns true.
    if (it == fences_.end()) return;
    if (it->second)
    {
        context_.MakeCurrent();
        glDeleteSync(static_cast<GLsync>(it->second));
    }
    fences_.erase(it);
}

bool GlBackend::Copy(const gfx::Surface& source, const gfx::Rect& sr, gfx::Surface& dest, const gfx::Rect& dr,
                     gfx::TextureFilter filter)
{
    // Pixels the CPU holds are copied on the CPU, without a trip through GL.
    const bool scaled = sr.Width() != dr.Width() || sr.Height() != dr.Height();
    // The filter matters only when scaling: a 256x256 to 256x256 copy blits nearest even if linear
    // is asked for.
    const bool linear = scaled && filter == gfx::TextureFilter::Linear;
    // A linear blit reads past the edges of a source rectangle smaller than the surface; the CPU keeps inside
    // it.
    if (!mirrors_.HoldsNewest(source) ||
        !BlitsColour(source.GetFormat(), dest.GetFormat(), context_.S3tc()) ||
        (linear && sr != gfx::WholeRect(source)))
        return false;
    context_.MakeCurrent();
    GlPlace from, to;
    if (!mirrors_.SyncSurface(source, from) || !mirrors_.SyncSurface(dest, to)) return false;
    // Two copy framebuffers, one to read and one to draw, are made on first use.
    if (!copyFramebuffers_[0]) glGenFramebuffers(2, copyFramebuffers_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, copyFramebuffers_[0]);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, from.imageTarget, from.texture,
                           int32_t(from.level));
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copyFramebuffers_[1]);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, to.imageTarget, to.texture,
                           int32_t(to.level));
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    // The copy draw is tried first; the blit is used when it does not apply or fails.
    if (!GlCopyDraw::Draws(from, sr, to, dr) || !copyDraw_.Draw(context_.Programs(), from, sr, dr))
    {
        // The blit obeys the scissor and colour mask left by draws, so both are reset.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Rows run top first in both: the rectangles are GL's as they stand.
        glBlitFramebuffer(sr.left, sr.top, sr.right, sr.bottom, dr.left, dr.top, dr.right, dr.bottom,
                          GL_COLOR_BUFFER_BIT, linear ? GL_LINEAR : GL_NEAREST);
    }
    // Deleted textures stay alive while attached to a framebuffer that is not bound.
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, from.imageTarget, 0, 0);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, to.imageTarget, 0, 0);
    mirrors_.NoteDrawn(dest);
    ++blits_;
    return true;
}

void GlBackend::BeforeAccess(const gfx::Surface& surface)
{
    context_.MakeCurrent();
    // Before the CPU touches the surface, mirrors_ gets GL's contents back to it.
    mirrors_.GiveBack(surface);
}

void GlBackend::Forget(const gfx::Surface& surface)
{
    // Levels go with their texture.
    if (surface.Container()) return;
    context_.MakeCurrent();
    mirrors_.Forget(&surface);
    boundTargets_.reset(); // its name may come back for another texture
}

void GlBackend::Forget(const gfx::Buffer& buffer)
{
    context_.MakeCurrent();
    vertices_->Forget(buffer);
}

void GlBackend::GenerateMips(const gfx::BaseTexture& texture)
{
    context_.MakeCurrent();
    mirrors_.GenerateMips(texture);
}

void GlBackend::Forget(const gfx::BaseTexture& texture)
{
    context_.MakeCurrent();
    mirrors_.Forget(&texture);
    // The texture's names may come back for another texture, so the remembered binding cannot be
    // trusted.
    boundTargets_.reset();
}

void GlBackend::OpenCounter(const std::shared_ptr<std::atomic<uint64_t>>& counter)
{
    // Closing first means a counter opened twice appears once.
    CloseCounter(counter);
    counters_.push_back(counter);
}

void GlBackend::SettleCounters()
{
    // With nothing pending, the context is not made current.
    if (pendingSamples_.empty()) return;
    context_.MakeCurrent();
    for (const PendingSamples& p : pendingSamples_)
    {
        uint32_t samples = 0;
        // GL_QUERY_RESULT waits until the count is ready; the query name then goes back to
        // freeQueries_ for reuse.
        glGetQueryObjectuiv(p.query, GL_QUERY_RESULT, &samples);
        for (const auto& c : p.counters)
            c->fetch_add(samples, std::memory_order_relaxed);
        freeQueries_.push_back(p.query);
    }
    pendingSamples_.clear();
}

void GlBackend::CloseCounter(const std::shared_ptr<std::atomic<uint64_t>>& counter)
{
    counters_.erase(std::remove(counters_.begin(), counters_.end(), counter), counters_.end());
}

} // namespace gfxgl

namespace gfxgl
{

bool GlBackend::Present(const gfx::Surface& backBuffer, os::Window* window)
{
    // Only a backend that owns a window context presents, and only into that window.
    if (!ownContext_ || !window || window != ownContext_->Window()) return false;
    context_.MakeCurrent();
    GlPlace place;
    if (!mirrors_.SyncSurface(backBuffer, place) || place.format->storage == GlStorage::Depth) return false;
    if (!presentFramebuffer_) glGenFramebuffers(1, &presentFramebuffer_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, presentFramebuffer_);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, place.imageTarget, place.texture,
                           int32_t(place.level));
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // Draw framebuffer 0 is the window's default framebuffer.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    int width = 0, height = 0;
    ownContext_->DrawableSize(width, height);
    const auto w = int32_t(backBuffer.Width()), h = int32_t(backBuffer.Height());
    // Equal sizes copy with nearest filtering; otherwise the image is scaled linearly to the
    // drawable, as in 640x480 into 1280x960.
    const bool sameSize = w == width && h == height;
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Rows are top first here and bottom first in the window: the blit turns them over.
    glBlitFramebuffer(0, 0, w, h, 0, height, width, 0, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
    ownContext_->Swap();
    // Leaving framebuffer 0 bound is fine, because BindTargets and BindForClear bind framebuffer_
    // again before use.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

} // namespace gfxgl
