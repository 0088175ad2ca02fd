#pragma once
// The batched quad renderer: textured rectangles on a ballistic path, rolling
// about an axis of their own, with colour, fade and growth that the shader
// computes from the vertices written once per quad. Its clock counts world
// steps, 60 a second; fading is two numbers in each quad. The quad container
// derives from it.
#include "game/base/messages/krEntityMessages.h"
#include "game/fx/particles/krTexturedRing.h"

#include <cstdint>

// One quad as an emitter hands it over; the renderer stamps the birth step
// and the cull radius.
struct krQuadRecord
{
    float position[4] = {};
    float colour0[4] = {1, 1, 1, 1};
    float colour1[4] = {1, 1, 1, 1};
    float textureExtent[2] = {1, 1};
    float gravity[4] = {};
    float roll = 0.0f;
    // x, y, z and a spare value that goes into the vertex as it is.
    float velocity[4] = {};
    float rollSpeed = 0.0f;
    uint32_t birthTime = 0;
    float fadeStart = 0.0f;
    float fadeSpeed = 0.0f;
    uint32_t lifetime = 0; // steps
    float size[2] = {};    // half width and height
    float growStart = 0.0f;
    float growSpeed = 0.0f;
    float rollAxis[4] = {};
    float cullRadius = 0.0f;
    // The caller's texture (not owned); null for the renderer's own.
    krTexture* texture = nullptr;

    const float* Position() const { return position; }
};

struct krQuadVertex
{
    float position[4];
    float colour0[4];
    float colour1[4];
    float uv[2];
    float gravity[4];
    float roll;
    float velocity[3];
    float spare;
    float rollSpeed;
    float birth; // seconds
    float fadeStart;
    float fadeSpeed;
    float lifetime; // seconds
    float corner[2];
    float growStart;
    float growSpeed;
    float rollAxis[4];
};
static_assert(sizeof(krQuadVertex) == 144);

class krFastQuadRenderer : public krTexturedRing<krQuadRecord>
{
    KR_CLASS(krFastQuadRenderer, krMessageReceiver)
public:
    static constexpr float kClockPerSecond = 60.0f;

    static void DeclareMessages(krMessageDeclarer<krFastQuadRenderer>& messages)
    {
        messages.Handle<krGameReset, &krFastQuadRenderer::Clear>();
        messages.Handle<krUpdate, &krFastQuadRenderer::Update>();
        messages.Handle<krRender, &krFastQuadRenderer::Render>();
    }

    explicit krFastQuadRenderer(const krGameServices& game) : krTexturedRing("Quad", game) {}

    // Empties the ring and sizes it, restarting the clock; a count below 2
    // or above kMaxSlots keeps no ring (one console line) and adds do nothing.
    bool Init(int32_t count);
    void AddQuad(const krQuadRecord& record);

    virtual void Clear() { krTexturedRing::Clear(); }
    // One step more, whatever the multiplier; expired quads retire from the old end.
    virtual void Update();
    virtual void Render(const krRenderContext& pass) { RenderRing(pass, kClockPerSecond); }

    // The declared layout: every written float read by exactly one element.
    static std::vector<krVertexElement> VertexLayout();
};
