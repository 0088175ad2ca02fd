/*
 * Turns Dear ImGui's draw lists into device calls. The constructor makes the vertex declaration
 * once. MakeTexture copies ARGB pixels into managed textures, both for the font atlas built by
 * MakeFontTexture and for icons cached by IconTexture, and each texture's pointer serves as
 * ImGui's texture id. Each Draw clears the target, sets fixed-function state, turns each list's
 * vertices into pre-transformed screen vertices, and issues one indexed draw per command with that
 * command's texture and clipped scissor rectangle.
 */
#include "platform/uiimgui/ImGuiRenderer.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace ui
{
namespace
{

// A screen vertex: position with 1/w, colour word, one coordinate pair.
struct ScreenVertex
{
    // Pre-transformed position: x and y are viewport pixels, z is 0 and rhw 1.
    float x, y, z, rhw;
    uint32_t argb;
    float u, v;
};

// Offsets 0, 16 and 20 must match x, argb and u in ScreenVertex: four floats take 16 bytes and the
// colour word 4, so the stride passed to the draw is 28 bytes.
const gfx::VertexElement kScreenLayout[] = {
    {0, 0, uint8_t(gfx::DeclType::Float4), 0, uint8_t(gfx::DeclUsage::PositionT), 0},
    {0, 16, uint8_t(gfx::DeclType::Color), 0, uint8_t(gfx::DeclUsage::Color), 0},
    {0, 20, uint8_t(gfx::DeclType::Float2), 0, uint8_t(gfx::DeclUsage::TexCoord), 0},
    gfx::kDeclEnd,
};

// ImGui keeps red in the low byte, the device blue.
uint32_t SwapRedBlue(uint32_t c)
{
    // Swaps bytes 0 and 2 and keeps alpha and green, so ImGui's opaque red 0xFF0000FF becomes
    // 0xFFFF0000.
    return (c & 0xFF00FF00u) | (c & 0xFFu) << 16 | (c >> 16 & 0xFFu);
}

} // namespace

ImGuiRenderer::ImGuiRenderer(gfx::Device& device) : device_(device)
{
    device_.CreateVertexDeclaration(kScreenLayout, layout_);
}

ImGuiRenderer::~ImGuiRenderer() = default;

gfx::Ref<gfx::Texture> ImGuiRenderer::MakeTexture(int32_t width, int32_t height, const uint32_t* argb)
{
    gfx::Ref<gfx::Texture> texture;
    // A non-positive size and a refused texture both give an empty reference, and texturesMade_
    // counts only textures really created.
    if (width <= 0 || height <= 0 ||
        device_.CreateTexture(uint32_t(width), uint32_t(height), 1, 0, gfx::Format::A8R8G8B8,
                              gfx::Pool::Managed, texture) != gfx::Result::Ok)
        return {};
    ++texturesMade_;
    gfx::Surface& level = *texture->Level(0);
    // Copies row by row because a level's pitch may be wider than width * 4 bytes, while the
    // source rows are packed width words apart.
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(level.Bytes() + size_t(y) * level.Pitch(), argb + size_t(y) * size_t(width),
                    size_t(width) * 4);
    return texture;
}

bool ImGuiRenderer::MakeFontTexture()
{
    unsigned char* rgba = nullptr;
    int width = 0;
    int height = 0;
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->GetTexDataAsRGBA32(&rgba, &width, &height);
    std::vector<uint32_t> argb(size_t(width) * size_t(height));
    for (size_t i = 0; i < argb.size(); ++i)
    {
        const unsigned char* p = rgba + i * 4;
        // Reorders the atlas bytes R, G, B, A into one ARGB word: bytes 0x11, 0x22, 0x33, 0x44
        // give 0x44112233.
        argb[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    font_ = MakeTexture(width, height, argb.data());
    // The id is set even when the texture failed, as null, and the false return reports that.
    io.Fonts->SetTexID(font_.Get());
    return font_.Get() != nullptr;
}

void* ImGuiRenderer::IconTexture(const std::shared_ptr<const Icon>& icon)
{
    if (!icon) return nullptr;
    // Dead icons' entries go before the lookup because a new icon placed at a dead one's address
    // would otherwise find and reuse the old texture.
    for (auto entry = icons_.begin(); entry != icons_.end();)
        entry = entry->second.icon.expired() ? icons_.erase(entry) : std::next(entry);
    IconEntry& entry = icons_[icon.get()];
    // A live entry keeps its texture, and only a weak reference to the icon is held, so the cache
    // never keeps an icon alive.
    if (!entry.texture.Get())
    {
        entry.icon = icon;
        entry.texture = MakeTexture(icon->width, icon->height, icon->pixels.data());
    }
    return entry.texture.Get();
}

void ImGuiRenderer::SetStates()
{
    // Fixed-function 2D state: no depth, lighting or culling, source-alpha blending, scissor on,
    // stage 0 multiplying texture by vertex colour in both colour and alpha, stage 1 off, linear
    // clamped sampling without mips, and no shaders.
    device_.SetRenderState(gfx::RenderState::ZEnable, 0);
    device_.SetRenderState(gfx::RenderState::ZWriteEnable, 0);
    device_.SetRenderState(gfx::RenderState::Lighting, 0);
    device_.SetRenderState(gfx::RenderState::CullMode, uint32_t(gfx::CullMode::None));
    device_.SetRenderState(gfx::RenderState::AlphaTestEnable, 0);
    device_.SetRenderState(gfx::RenderState::AlphaBlendEnable, 1);
    device_.SetRenderState(gfx::RenderState::SrcBlend, uint32_t(gfx::Blend::SrcAlpha));
    device_.SetRenderState(gfx::RenderState::DestBlend, uint32_t(gfx::Blend::InvSrcAlpha));
    device_.SetRenderState(gfx::RenderState::ScissorTestEnable, 1);
    device_.SetTextureStageState(0, gfx::TextureStageState::ColorOp, uint32_t(gfx::TextureOp::Modulate));
    device_.SetTextureStageState(0, gfx::TextureStageState::ColorArg1, gfx::TextureArg::Texture);
    device_.SetTextureStageState(0, gfx::TextureStageState::ColorArg2, gfx::TextureArg::Diffuse);
    device_.SetTextureStageState(0, gfx::TextureStageState::AlphaOp, uint32_t(gfx::TextureOp::Modulate));
    device_.SetTextureStageState(0, gfx::TextureStageState::AlphaArg1, gfx::TextureArg::Texture);
    device_.SetTextureStageState(0, gfx::TextureStageState::AlphaArg2, gfx::TextureArg::Diffuse);
    device_.SetTextureStageState(1, gfx::TextureStageState::ColorOp, uint32_t(gfx::TextureOp::Disable));
    device_.SetTextureStageState(1, gfx::TextureStageState::AlphaOp, uint32_t(gfx::TextureOp::Disable));
    device_.SetSamplerState(0, gfx::SamplerState::MinFilter, uint32_t(gfx::TextureFilter::Linear));
    device_.SetSamplerState(0, gfx::SamplerState::MagFilter, uint32_t(gfx::TextureFilter::Linear));
    device_.SetSamplerState(0, gfx::SamplerState::MipFilter, uint32_t(gfx::TextureFilter::None));
    device_.SetSamplerState(0, gfx::SamplerState::AddressU, uint32_t(gfx::TextureAddress::Clamp));
    device_.SetSamplerState(0, gfx::SamplerState::AddressV, uint32_t(gfx::TextureAddress::Clamp));
    device_.SetVertexShader(nullptr);
    device_.SetPixelShader(nullptr);
    device_.SetVertexDeclaration(layout_.Get());
}

void ImGuiRenderer::Draw(ImDrawData& data, uint32_t clearArgb)
{
    device_.BeginScene();
    device_.SetScissorRect(nullptr);
    // Scissor is unset and off before the clear so the previous frame's last rectangle cannot
    // limit it; SetStates turns the test back on.
    device_.SetRenderState(gfx::RenderState::ScissorTestEnable, 0);
    device_.Clear(0, nullptr, gfx::ClearFlags::Target, clearArgb, 1.0f, 0);
    SetStates();
    const gfx::Viewport viewport = device_.GetViewport();
    std::vector<ScreenVertex> vertices;
    for (int n = 0; n < data.CmdListsCount; ++n)
    {
        const ImDrawList& list = *data.CmdLists[n];
        // One vertex buffer serves every list, and resize keeps its capacity between lists.
        vertices.resize(size_t(list.VtxBuffer.Size));
        for (int i = 0; i < list.VtxBuffer.Size; ++i)
        {
            // Positions are made relative to DisplayPos, so (0,0) is the viewport's top-left
            // corner.
            const ImDrawVert& in = list.VtxBuffer[i];
            // The device samples pixels at their corners, ImGui at their centres.
            vertices[size_t(i)] = {in.pos.x - data.DisplayPos.x - 0.5f,
                                   in.pos.y - data.DisplayPos.y - 0.5f,
                                   0.0f,
                                   1.0f,
                                   SwapRedBlue(in.col),
                                   in.uv.x,
                                   in.uv.y};
        }
        for (const ImDrawCmd& command : list.CmdBuffer)
        {
            // User callbacks are not run here, and empty commands draw nothing.
            if (command.UserCallback || command.ElemCount == 0) continue;
            // Clip rectangles move into viewport space, are truncated to whole pixels and clamped:
            // (-10, 5, 900, 700) on an 800x600 viewport gives (0, 5, 800, 600).
            const int32_t left = std::max(int32_t(command.ClipRect.x - data.DisplayPos.x), 0);
            const int32_t top = std::max(int32_t(command.ClipRect.y - data.DisplayPos.y), 0);
            const int32_t right =
                std::min(int32_t(command.ClipRect.z - data.DisplayPos.x), int32_t(viewport.width));
            const int32_t bottom =
                std::min(int32_t(command.ClipRect.w - data.DisplayPos.y), int32_t(viewport.height));
            // A rectangle wholly outside the viewport clamps to zero or negative size and is
            // skipped.
            if (right <= left || bottom <= top) continue;
            const gfx::Rect scissor{left, top, right, bottom};
            device_.SetScissorRect(&scissor);
            device_.SetTexture(0, static_cast<gfx::Texture*>(command.GetTexID()));
            // Each draw names every vertex of the list and draws ElemCount / 3 triangles of 16-bit
            // indices starting at the command's IdxOffset.
            device_.DrawIndexedPrimitiveUP(gfx::PrimitiveType::TriangleList, 0, uint32_t(vertices.size()),
                                           command.ElemCount / 3, list.IdxBuffer.Data + command.IdxOffset,
                                           gfx::Format::Index16, vertices.data(), sizeof(ScreenVertex));
        }
    }
    // Leaves no texture bound once the scene ends.
    device_.SetTexture(0, nullptr);
    device_.EndScene();
}

} // namespace ui
