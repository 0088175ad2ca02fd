/*
 * Builds seven text lines from the compile's counters and draws them, 20 pixels apart starting at
 * y 10, over a black 256-pixel square. Each call is its own BeginScene/EndScene, followed by
 * Present.
 */
#include "viscompiler/krVisCompilePanel.h"

#include "engine/core/math/krColor.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVideo.h"
#include "engine/sprites/krSpriteRenderer.h"

namespace
{
// A stored reference takes 4 bytes: 256 to the kilobyte.
constexpr float kReferencesPerKilobyte = 256.0f;
} // namespace

std::vector<krString> VisCompilePanelLines(const krVisCompileProgress& progress, int32_t cursor, int32_t count)
{
    // The nodes taken as done, counting the node at the cursor.
    const float done = float(cursor) + 1.0f;
    const float references = float(progress.entities + progress.visNodes + progress.trafficNodes);
    // The average references per node, scaled up to all nodes at 256 per kilobyte. With count
    // 1000, 5120 references and cursor 9, this gives 1000 / 256 * 5120 / 10 = 2000 kb.
    const float kilobytes = float(count) / kReferencesPerKilobyte * references / done;
    // Elapsed time projected over every node, minus what has already passed, in minutes. With 120
    // s elapsed, done 10 and count 1000, this gives (12000 - 120) / 60 = 198 minutes.
    const float minutesLeft = (float(count) * progress.elapsed / done - progress.elapsed) / 60.0f;
    return {
        krString::Format(u"Computing %d/%d", cursor, count - 1),
        krString::Format(u"%d visible entities", int32_t(progress.entities)),
        krString::Format(u"%d visible visnodes", int32_t(progress.visNodes)),
        krString::Format(u"%d traffic nodes", int32_t(progress.trafficNodes)),
        krString::Format(u"%.2f seconds elapsed", double(progress.elapsed)),
        krString::Format(u"Est. filesize = %dkb", int32_t(kilobytes)),
        krString::Format(u"Est. time left = %.2fmin", double(minutesLeft)),
    };
}

void DrawVisCompilePanel(krEngine& engine, const krVisCompileProgress& progress, int32_t cursor, int32_t count)
{
    krVideo* video = engine.GetVideo();
    krSpriteRenderer* sprites = engine.GetSpriteRenderer();
    // Without either device there is no scene to begin, so nothing is drawn or presented.
    if (!video || !sprites) return;
    video->BeginScene();
    const float square[4] = {0.0f, 0.0f, 256.0f, 256.0f};
    sprites->DrawRect(square, krColor{0.0f, 0.0f, 0.0f, 1.0f}, GetSpriteAlphaShader());
    float y = 10.0f;
    for (const krString& line : VisCompilePanelLines(progress, cursor, count))
    {
        const float position[2] = {10.0f, y};
        sprites->DrawText(line, engine.GetDefaultFont(), position, krColor{1.0f, 1.0f, 1.0f, 1.0f},
                          GetSpriteAlphaShader());
        y += 20.0f;
    }
    video->EndScene();
    video->Present();
}
