/*
 * Draws the highlight rectangle with the sprite renderer's alpha shader, and only for the item
 * that the render record names. Nothing is drawn when there is no sprite renderer.
 */
#include "engine/menu/krMenuHighlight.h"

#include "engine/runtime/krEngine.h"
#include "engine/sprites/krSpriteRenderer.h"

void DrawMenuHighlight(const krGameMenuRenderData& record, const krGameMenuItem& item, const float rect[4])
{
    krSpriteRenderer* sprites = krEngine::Global().GetSpriteRenderer();
    if (record.highlightItem != &item || sprites == nullptr) return;
    const float* c = record.highlightColour;
    sprites->DrawRect(rect, krColor{c[0], c[1], c[2], c[3]}, sprites->GetShader(krSpriteShader::Alpha));
}
