#pragma once
// Draws Dear ImGui's draw data through the graphics layer's device: screen
// vertices, one texture per command (the font atlas or an icon), a scissor
// rectangle per command, alpha blending. So a window and a headless device
// take the same path, on OpenGL or on the CPU rasteriser.
#include "platform/gfx/Device.h"
#include "platform/ui/IconFile.h"

#include <map>
#include <memory>

struct ImDrawData;

namespace ui
{

class ImGuiRenderer
{
public:
    explicit ImGuiRenderer(gfx::Device& device);
    ~ImGuiRenderer();
    ImGuiRenderer(const ImGuiRenderer&) = delete;
    ImGuiRenderer& operator=(const ImGuiRenderer&) = delete;

    // Builds the current context's font atlas into a texture; false when the
    // device refuses one.
    bool MakeFontTexture();
    // The texture that shows an icon, made on first use and kept while the icon lives.
    void* IconTexture(const std::shared_ptr<const Icon>& icon);
    // Clears the back buffer to the colour and draws the data.
    void Draw(ImDrawData& data, uint32_t clearArgb);
    // Counts the textures made: a texture's name may come back for another.
    uint64_t TextureGeneration() const { return texturesMade_; }

private:
    void SetStates();
    gfx::Ref<gfx::Texture> MakeTexture(int32_t width, int32_t height, const uint32_t* argb);

    gfx::Device& device_;
    gfx::Ref<gfx::VertexDeclaration> layout_;
    gfx::Ref<gfx::Texture> font_;
    struct IconEntry
    {
        std::weak_ptr<const Icon> icon;
        gfx::Ref<gfx::Texture> texture;
    };
    std::map<const Icon*, IconEntry> icons_;
    uint64_t texturesMade_ = 0;
};

} // namespace ui
