/*
 * Runs a timed full-screen picture. Firing sets elapsed to zero, each update advances it, and
 * Opacity turns it into a ramp up over fadeIn, full strength over wait and a ramp down over
 * fadeOut. The links fire once, in the update where elapsed first reaches fadeIn + wait, and a
 * reset moves elapsed to just short of that point. In pass kPass the node draws the texture if
 * there is one, else passes the opacity to the menu, else draws a solid rectangle. When the show
 * is over, the menu is taken off the HUD.
 */
#include "game/missions/actions/krScreenImage.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/menu/krMenu.h"
#include "engine/runtime/krEngine.h"
#include "engine/sprites/krSpriteRenderer.h"
#include "engine/video/krVideo.h"
#include "engine/video/shaders/krShader.h"
#include "game/base/hud/krHUD.h"
#include "game/missions/krNodeFields.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"

namespace
{
// The only version whose records lack the four reserved ints; records of every other version carry
// them.
constexpr int32_t kNoReservedVersion = 1;
constexpr int32_t kFxVolumeVersion = 14;
// The hold ends this long after a reset, so the next update fires the links.
constexpr float kResetLead = 0.001f;
} // namespace

void krScreenImage::DeclareMessages(krMessageDeclarer<krScreenImage>& messages)
{
    messages.Handle<krTriggerPreCache, &krScreenImage::OnPreCache>();
    messages.Handle<krTriggerReset, &krScreenImage::OnTriggerReset>();
    messages.Handle<krTriggerMessage, &krScreenImage::OnTriggerMessage>();
    messages.Handle<krUpdate, &krScreenImage::OnUpdateMessage>();
    messages.Handle<krRender, &krScreenImage::OnRender>();
}

krScreenImage::krScreenImage() = default;

krScreenImage::~krScreenImage()
{
    // The HUD holds the menu by raw pointer, so the menu is taken off the HUD before the
    // unique_ptr frees it.
    if (krHUD* hud = CurrentHUD(Game()); hud && menu) hud->RemoveElement(menu.get());
}

template <class Fields> void krScreenImage::ListFields(Fields& fields)
{
    fields.Float(fadeIn);
    fields.Float(wait);
    fields.Float(fadeOut);
    fields.RGBA(color);
    fields.String(imageName);
    fields.String(shaderName);
    // One version of the file went without them.
    if (fields.Version() != kNoReservedVersion) fields.Int32s(reserved);
    fields.Int8(linkFxVolume, kFxVolumeVersion);
}

void krScreenImage::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krScreenImage::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
    // Starting at the full length leaves a loaded node idle (IsIdle true) until it is fired.
    elapsed = fadeIn + wait + fadeOut;
    krTrigger::Read(reader);
}

void krScreenImage::OnPreCache()
{
    // A second pre-cache lets go of what the first loaded.
    HideMenu();
    menu.reset();
    texture.Reset(nullptr);
    shader.reset();
    // A name ending in .krMenu builds a menu, and any other non-empty name loads a texture, which
    // needs a video device; without video the shader also stays null.
    krEngine& engine = Game().GetEngine();
    if (imageName.EndsWithW(u".krMenu"))
        menu = std::make_unique<krMenu>(imageName, false, false);
    else if (!imageName.IsEmpty() && engine.GetVideo())
        texture.Reset(engine.GetVideo()->LoadTexture(imageName));
    if (!engine.GetVideo()) return;
    shader.reset(engine.GetVideo()->LoadShader(shaderName, krPropertyTable()));
    if (shader) shader->SetParent(engine.GetSpriteRenderer());
}

void krScreenImage::OnTriggerMessage(int32_t instigator)
{
    if (!enabled) return;
    ReplicateTriggerFire(GetEntityId(), instigator);
    // Restarting at zero begins the fade-in again, even when a show was already running.
    elapsed = 0.0f;
    if (!menu) return;
    // The menu starts invisible; Draw raises its alpha as the fade goes on.
    menu->alpha = 0.0f;
    if (krHUD* hud = CurrentHUD(Game())) hud->PushElement(menu.get());
}

void krScreenImage::OnUpdate(float dt)
{
    const float holdEnd = fadeIn + wait;
    // Once elapsed reaches the full length the node stops advancing, so elapsed stays put until
    // the next firing.
    if (IsIdle()) return;
    // The links fire only in the update that crosses the hold end. For example, with fadeIn 0.5
    // and wait 2, a step taking elapsed from 2.4 to 2.6 fires them, and later steps only advance
    // elapsed.
    if (elapsed < holdEnd)
    {
        elapsed += dt;
        if (elapsed >= holdEnd)
        {
            if (menu) menu->Deactivate();
            Fire(false);
        }
    }
    else
        elapsed += dt;
}

void krScreenImage::OnTriggerReset()
{
    if (IsIdle()) return;
    // With the defaults 0.5, 10000 and 0.5, elapsed becomes 10000.499, just below the hold end of
    // 10000.5, so the fade-out follows at once.
    elapsed = (fadeIn - kResetLead) + wait;
    if (menu) menu->Deactivate();
}

float krScreenImage::Opacity(bool& over) const
{
    over = false;
    // With fadeIn 0 this branch is never taken for elapsed >= 0, so it never divides by zero, and
    // the same holds for fadeOut below. For example, with 0.5, 2 and 1 and elapsed 3: held is 2.5,
    // fading is 0.5, and the opacity is 0.5.
    if (elapsed < fadeIn) return elapsed / fadeIn;
    const float held = elapsed - fadeIn;
    if (held < wait) return 1.0f;
    const float fading = held - wait;
    if (fading < fadeOut) return 1.0f - fading / fadeOut;
    over = true;
    return 0.0f;
}

void krScreenImage::OnRender(const krRenderContext& render)
{
    if (render.pass != kPass) return;
    bool over = false;
    const float opacity = Opacity(over);
    // After the show ends, each render in the pass deactivates the menu and takes it off the HUD;
    // nothing is drawn.
    if (over)
    {
        if (menu) menu->Deactivate();
        HideMenu();
        return;
    }
    Draw(opacity);
}

void krScreenImage::Draw(float opacity)
{
    krEngine& engine = Game().GetEngine();
    krVideo* video = engine.GetVideo();
    krSpriteRenderer* sprites = engine.GetSpriteRenderer();
    krColor colour = color;
    // Only alpha is scaled; the RGB of color is kept.
    colour.a *= opacity;
    // Without video the rectangle has zero size.
    const float screen[4] = {0.0f, 0.0f, video ? float(video->Width) : 0.0f,
                             video ? float(video->Height) : 0.0f};
    if (sprites) sprites->SetClipRect(nullptr, screen, 0.0f, 1.0f);
    // A texture takes precedence over a menu, and a menu over the solid colour.
    if (krTexture* image = texture.Get())
    {
        const krTextureSize size = image->GetSize();
        const float source[4] = {0.0f, 0.0f, size.Width, size.Height};
        if (sprites) sprites->DrawImageScaled(image, source, screen, colour, shader.get());
    }
    else if (menu)
        menu->alpha = opacity;
    else if (sprites)
        sprites->DrawSolidRect(screen, 0, colour, shader.get());
}

void krScreenImage::HideMenu()
{
    if (krHUD* hud = CurrentHUD(Game()); hud && menu) hud->RemoveElement(menu.get());
}

void krScreenImage::OnUpdateMessage(const krUpdateData& step)
{
    // Only the step time of the update data is used.
    OnUpdate(step.stepTime);
}
