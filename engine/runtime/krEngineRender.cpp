#include "engine/core/config/krVariables.h"
#include "engine/runtime/krEngine.h"

namespace
{

struct CounterOverlay
{
    krEngineFlag flag;
    float y;
    int32_t (*count)(const krVideoStats& stats);
};

constexpr CounterOverlay kCounterOverlays[] = {
    {krEngineFlag::ShowPoly, 40.0f, [](const krVideoStats& s) { return s.Primitives; }},
    {krEngineFlag::ShowVertex, 60.0f, [](const krVideoStats& s) { return s.Vertices; }},
    {krEngineFlag::ShowRenderCalls, 80.0f, [](const krVideoStats& s) { return s.DrawCalls; }},
    {krEngineFlag::ShowShaderVars, 100.0f, [](const krVideoStats& s) { return s.ConstantUploads; }},
    // Both counts of constant sets that uploaded nothing.
    {krEngineFlag::ShowShaderVarsIgnored, 120.0f,
     [](const krVideoStats& s) { return s.Unused + s.RedundantConstantSets; }},
    {krEngineFlag::ShowTexSwitches, 140.0f, [](const krVideoStats& s) { return s.TextureChanges; }},
};

// Negative x counts from the right edge of the screen.
constexpr float kFPSPosition[2] = {-276.0f, 20.0f};
constexpr float kCounterX = -180.0f;
// x from the right edge of the mapped area, y from its top.
constexpr int32_t kOverlayAnchor = 0x21;

} // namespace

void krEngine::RenderFrame(bool draw)
{
    ++renderedFrameCount_;
    if (draw && GetCurrentMLP() != nullptr)
        RenderMLPs();
    else if (video_)
        video_->Clear(krClearColor | krClearDepth | krClearStencil, &krColor::White, 1.0f, 0);
    if (guiConsole_) guiConsole_->Render();
    DrawOverlays();
}

void krEngine::RenderMLPs()
{
    if (!HasFlag(krEngineFlag::StackEnabled))
    {
        GetCurrentMLP()->Render();
        return;
    }
    if (GetCurrentMLP()->Covers())
    {
        mlpStack_.DropAll(true);
    }
    else
    {
        // Whatever lies below the topmost covering entry can never be seen again.
        const size_t cover = mlpStack_.FindTopCover();
        if (cover < mlpStack_.Size()) mlpStack_.DropBelow(cover, true);
        mlpStack_.RenderAll();
    }
    // An MLP of the stack may have made another one current while it was drawn.
    if (krMLP* current = GetCurrentMLP()) current->Render();
}

void krEngine::DrawOverlays()
{
    if (!spriteRenderer_) return;
    const auto draw = [this](const krString& text, const float position[2])
    {
        spriteRenderer_->DrawTextEx(text, defaultFont_.get(), position, kOverlayAnchor, krColor::White,
                                    GetSpriteAlphaShader());
    };

    const krProperty& fpsCounter = krVariables.Get(u"FPSCounter");
    if (HasFlag(krEngineFlag::ShowFPS) || (fpsCounter.IsPresent() && fpsCounter.GetInt(0) == 1))
        draw(krString::Format(u"%.4f", GetLastFPS()), kFPSPosition);

    if (!video_) return;
    for (const CounterOverlay& overlay : kCounterOverlays)
    {
        if (!HasFlag(overlay.flag)) continue;
        const float position[2] = {kCounterX, overlay.y};
        draw(krString::Format(u"%d", overlay.count(video_->Stats)), position);
    }
}
