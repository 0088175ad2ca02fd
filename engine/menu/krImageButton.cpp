/*
 * Reads an image button's element into per-state image and shader names, a pair of value functions
 * each for offset and size, a hit mask, an ellipse flag and keyboard shortcuts. InitFunctions then
 * loads the textures and shaders. OnUpdate and Render call RefreshImage each frame, which lets the
 * image function pick the state's texture and clones a new reference only when that texture
 * changes. GetRect, HitTest and Render place the image through the shared Position helper. Render
 * tints the colour query and cuts a source rectangle by the offset and size fractions. It then
 * draws scaled or as an ellipse, optionally under a rotation that it resets afterwards.
 */
#include "engine/menu/krImageButton.h"

#include "engine/core/base/krMessageNameRegistry.h"
#include "engine/menu/krMenuHighlight.h"
#include "engine/runtime/krEngine.h"
#include "engine/sprites/krSpriteRenderer.h"
#include "engine/video/krVideo.h"

#include <algorithm>
#include <cmath>

namespace
{

// Array order is the state slot order used by images, loaded_ and shaders_.
constexpr const char* kImageNames[4] = {"Name0", "Name1", "Name-1", "Name2"};
// The disabled shader's attribute is spelled apart from the image's.
constexpr const char* kShaderNames[4] = {"Name0", "Name1", "Name-11", "Name2"};

// Index of the attribute among the four names; -1 for none.
int32_t NameIndex(const char* const (&names)[4], const char* attribute)
{
    // Case-insensitive linear search over exactly four names.
    for (int32_t i = 0; i < 4; ++i)
        if (StrEqualNoCase(attribute, names[i])) return i;
    return -1;
}

// "Name" fills all four slots, and pairs apply in order, so a specific name only wins when it
// comes after "Name": Name1="a" then Name="b" leaves all four "b".
void ReadNames(const char** attributes, const char* const (&names)[4], krString (&into)[4])
{
    for (const char** pair = attributes; pair && pair[0]; pair += 2)
    {
        const krString value = krString::FromUtf8(pair[1]);
        if (StrEqualNoCase(pair[0], "Name"))
            for (krString& name : into)
                name = value;
        else if (const int32_t i = NameIndex(names, pair[0]); i >= 0)
            into[i] = value;
    }
}

// "FuncX", "FuncY" or "Func" (both) name the pair's functions.
void ReadFuncPair(const char* attribute, const char* value, krMenuFuncEntry (&pair)[2])
{
    // "Func" gives both entries the same key; "FuncX" sets only entry 0 and "FuncY" only entry 1.
    const bool both = StrEqualNoCase(attribute, "Func");
    if (both || StrEqualNoCase(attribute, "FuncX")) pair[0].classId = MenuAttributeHash(value);
    if (both || StrEqualNoCase(attribute, "FuncY")) pair[1].classId = MenuAttributeHash(value);
}

// A negative wanted side (the -1 default of size) takes the image's own side.
float Side(float wanted, float own)
{
    return wanted < 0.0f ? own : wanted;
}

} // namespace

bool krImageButton::ReadProperty(krMenuReader* reader, const char* name, const char** attributes)
{
    if (StrEqualNoCase(name, "Image"))
    {
        // The template properties become the parent before any attribute is set, so attributes the
        // element leaves out fall back to the template.
        AdoptTemplateProps(imageFunc.properties);
        for (const char** pair = attributes; pair && pair[0]; pair += 2)
        {
            // Every attribute, the name attributes included, lands in the image function's
            // properties; "Func" additionally sets its key.
            SetMenuAttribute(imageFunc.properties, pair[0], pair[1]);
            if (StrEqualNoCase(pair[0], "Func")) imageFunc.classId = MenuAttributeHash(pair[1]);
        }
        ReadNames(attributes, kImageNames, imageNames);
    }
    else if (StrEqualNoCase(name, "Shader"))
        ReadNames(attributes, kShaderNames, shaderNames);
    else if (StrEqualNoCase(name, "Shortcut"))
        shortcuts.push_back(ReadMenuShortcut(attributes));
    else if (StrEqualNoCase(name, "Offset") || StrEqualNoCase(name, "Size"))
    {
        // In "Size", x and y set the drawn size and the other attributes name the size functions;
        // in "Offset", every attribute goes to ReadFuncPair, so x and y have no effect there.
        const bool sizes = StrEqualNoCase(name, "Size");
        for (const char** pair = attributes; pair && pair[0]; pair += 2)
            if (sizes && StrEqualNoCase(pair[0], "x"))
                size[0] = MenuAttributeFloat(pair[1]);
            else if (sizes && StrEqualNoCase(pair[0], "y"))
                size[1] = MenuAttributeFloat(pair[1]);
            else
                ReadFuncPair(pair[0], pair[1], sizes ? sizeFuncs : offsetFuncs);
    }
    else if (StrEqualNoCase(name, "Mask"))
    {
        for (const char** pair = attributes; pair && pair[0]; pair += 2)
            if (StrEqualNoCase(pair[0], "Image")) mask = LoadMenuMask(krString::FromUtf8(pair[1]));
    }
    else if (StrEqualNoCase(name, "Circle"))
    {
        for (const char** pair = attributes; pair && pair[0]; pair += 2)
            if (StrEqualNoCase(pair[0], "Enabled")) ellipse = MenuAttributeInt(pair[1]) != 0;
    }
    else
        return krButton::ReadProperty(reader, name, attributes);
    return true;
}

void krImageButton::InitFunctions()
{
    krButton::InitFunctions();
    krEngine& engine = krEngine::Global();
    krVideo* video = engine.GetVideo();
    // Without video nothing is touched: earlier textures and shaders stay as they were.
    if (video == nullptr) return;
    // When an image function is named, the loaded slots are cleared and RefreshImage takes the
    // textures from the function instead.
    const bool supplied = imageFunc.classId != 0 || imageFunc.function != nullptr;
    for (int32_t i = 0; i < 4; ++i)
    {
        // i % 2 makes slot 2 fall back to slot 0 and slot 3 to slot 1; slots 0 and 1 fall back to
        // themselves, so an empty normal or active name stays empty.
        const krString& name = imageNames[i].IsEmpty() ? imageNames[i % 2] : imageNames[i];
        if (supplied || name.IsEmpty())
            loaded_[i].Reset(nullptr);
        else if (krTexture* texture = video->LoadTexture(name); texture != loaded_[i].Get())
            loaded_[i].Reset(texture);
        imageSources_[i] = loaded_[i].Get();
        // Each state's drawn image gets its own clone, and imageSources_ records what it came from
        // so that RefreshImage does not clone again needlessly.
        images[i].Reset(imageSources_[i] != nullptr ? imageSources_[i]->Clone() : nullptr);

        const krString& shaderName =
            shaderNames[i].IsEmpty() ? krString(u"krSprite_Alpha.KRS") : shaderNames[i];
        krShader* shader = video->LoadShader(shaderName, krPropertyTable());
        // unique_ptr::reset with the pointer it already holds would delete that shader, so it is
        // replaced only when LoadShader returns a different one.
        if (shader != shaders_[i].get()) shaders_[i].reset(shader);
        if (shaders_[i] != nullptr && engine.GetSpriteRenderer() != nullptr)
            shaders_[i]->SetParent(engine.GetSpriteRenderer());
    }
}

int32_t krImageButton::StateIndex()
{
    // Disabled takes precedence over active; slot 3 is never chosen here and is reached only when
    // the image function sets state 3.
    return !IsEnabled() ? 2 : active ? 1 : 0;
}

int32_t krImageButton::RefreshImage(int32_t k, krMenuImageData* answer) const
{
    krMessageReceiver* function = imageFunc.Resolve();
    // Without an image function the slots keep what InitFunctions loaded and k is returned
    // unchanged.
    if (function == nullptr) return k;
    EnterMessageNameOnce<krMenuImage>();
    krMenuImageData local;
    // Callers that do not need the function's rectangles get a throwaway record.
    krMenuImageData& image = answer != nullptr ? *answer : local;
    image.properties = imageFunc.properties;
    image.item = const_cast<krImageButton*>(this);
    image.state = k;
    image.fromImageButton = true;
    krSendMessage<krMenuImage>(*function, image);
    // An index outside the four keeps the state's.
    const int32_t chosen = image.state >= 0 && image.state < 4 ? image.state : k;
    // The function's texture wins over the loaded one. If it moves the state, for example k = 0
    // with state set to 3, slot 3 is the one updated and returned.
    krTexture* source = image.texture != nullptr ? image.texture : loaded_[chosen].Get();
    // Cloned again when the source changed, or when a source exists but the slot holds nothing.
    if (source != imageSources_[chosen] || (source != nullptr && images[chosen].Get() == nullptr))
    {
        // A reference of its own: the function's texture may go while the button draws it.
        images[chosen].Reset(source != nullptr ? source->Clone() : nullptr);
        imageSources_[chosen] = source;
    }
    return chosen;
}

void krImageButton::Position(float& px, float& py) const
{
    const krMenuPosData place = AskPosition(0.0f, 0.0f);
    px = place.x;
    py = place.y;
    // Without an image for the state there is nothing to align by.
    const krTexture* image = images[active ? 1 : 0].Get();
    if (image == nullptr) return;
    const krTextureSize own = image->GetSize();
    px = AlignedStart(px, alignX, own.Width);
    py = AlignedStart(py, alignY, own.Height);
}

krMenuRect krImageButton::GetRect(int32_t) const
{
    // mode is ignored, and the rectangle uses the active or normal image even when the button is
    // disabled. Example: a 64x32 image at (10, 20) with size {-1, 40} gives {10, 20, 74, 60}.
    const int32_t k = RefreshImage(active ? 1 : 0);
    float px = 0.0f;
    float py = 0.0f;
    Position(px, py);
    const krTexture* image = images[k].Get();
    if (image == nullptr) return {px, py, px, py};
    const krTextureSize own = image->GetSize();
    return {px, py, px + Side(size[0], own.Width), py + Side(size[1], own.Height)};
}

void krImageButton::OnUpdate(krGameMenuUpdateData& record)
{
    krButton::OnUpdate(record);
    // Refreshed after the button's own update, so the image follows this frame's enabled and
    // active state.
    RefreshImage(StateIndex());
}

void krImageButton::HandleInput(krGameMenuInputData& input)
{
    krButton::HandleInput(input);
    for (const krPanelShortcut& shortcut : shortcuts)
    {
        // Each shortcut that fired clicks once, so two shortcuts firing in one frame click twice.
        if (!MenuShortcutFired(shortcut)) continue;
        krMenuEnabledData asked;
        // Asked through the item's own Enabled handler, so its conditions and any override decide.
        krSendMessage<krMenuEnabled>(*this, asked);
        if (!asked.enabled) continue;
        krMenuCallData clicked;
        clicked.stack = input.stack;
        krSendMessage<krMenuClicked>(*this, clicked);
    }
}

bool krImageButton::HitTest(int32_t pointX, int32_t pointY) const
{
    if (!krButton::HitTest(pointX, pointY)) return false;
    // The mask is consulted only inside the button's rectangle; without a mask the rectangle alone
    // decides.
    if (!mask) return true;
    float px = 0.0f;
    float py = 0.0f;
    Position(px, py);
    // In image pixels from the position, not scaled with the drawn size; a
    // column past the mask's width misses rather than reading the next row.
    return mask.Hits(pointX - int32_t(std::trunc(px)), pointY - int32_t(std::trunc(py)));
}

float krImageButton::ValueOf(const krMenuFuncEntry& entry) const
{
    krMessageReceiver* function = entry.Resolve();
    // 1 is the default both without a function and when the function leaves the value untouched.
    if (function == nullptr) return 1.0f;
    EnterMessageNameOnce<krMenuValue>();
    krMenuValueData value;
    value.properties = entry.properties;
    value.value = 1.0f;
    krSendMessage<krMenuValue>(*function, value);
    return value.value;
}

void krImageButton::Render(krGameMenuRenderData& record)
{
    EnterMessageNameOnce<krMenuColor>();
    krMenuColorData query;
    krSendMessage<krMenuColor>(*this, query);
    const float* tint = record.colour;
    const krColor colour{query.colour[0] * tint[0], query.colour[1] * tint[1], query.colour[2] * tint[2],
                         query.colour[3] * tint[3]};
    // A nearly transparent button draws nothing, not even its highlight, and sends no render
    // bracket.
    if (colour.a < 0.01f) return;
    krMenuImageData answer;
    const int32_t k = RefreshImage(StateIndex(), &answer);
    // Offsets and sizes are fractions of the image. With all four at the default 1 the source is
    // {0, 0, W, H}; with ox = 0.5 and sx = 0.5 on a width of 100, it spans x 50 to 100.
    const float ox = ValueOf(offsetFuncs[0]);
    const float oy = ValueOf(offsetFuncs[1]);
    const float sx = ValueOf(sizeFuncs[0]);
    const float sy = ValueOf(sizeFuncs[1]);
    krTexture* image = images[k].Get();
    krSpriteRenderer* sprites = krEngine::Global().GetSpriteRenderer();
    // This return comes before SendBeginRender, so the begin and end brackets stay paired.
    if (image == nullptr || sprites == nullptr) return;
    const krTextureSize own = image->GetSize();
    float source[4] = {(1.0f - ox) * own.Width, (1.0f - oy) * own.Height, (1.0f - ox + sx) * own.Width,
                       (1.0f - oy + sy) * own.Height};
    // The image function's part of the image, in its pixels.
    if (std::any_of(answer.source, answer.source + 4, [](float v) { return v != 0.0f; }))
        std::copy(answer.source, answer.source + 4, source);
    SendBeginRender();
    float px = 0.0f;
    float py = 0.0f;
    Position(px, py);
    float w = Side(size[0], own.Width);
    float h = Side(size[1], own.Height);
    // The cut part is drawn where it would sit in the full image: ox = 0.5 with w = 100 starts 50
    // to the right of the position.
    float left = px + (1.0f - ox) * w;
    float top = py + (1.0f - oy) * h;
    if (answer.destinationSize[0] != 0.0f || answer.destinationSize[1] != 0.0f)
    {
        // The offset then counts in the image's own size.
        w = answer.destinationSize[0];
        h = answer.destinationSize[1];
        left = px + (1.0f - ox) * float(own.Width);
        top = py + (1.0f - oy) * float(own.Height);
    }
    // The unrotated rectangle is kept for the highlight.
    const float placed[4] = {left, top, left + w, top + h};
    float destination[4] = {left, top, left + w, top + h};
    // A slot without a shader of its own draws with the renderer's alpha shader.
    krShader* shader = shaders_[k] != nullptr ? shaders_[k].get() : sprites->GetShader(krSpriteShader::Alpha);
    if (rotation != 0.0f)
    {
        // Rotated about the rectangle's centre: drawn round the origin, then moved there.
        const float cx = (destination[0] + destination[2]) / 2.0f;
        const float cy = (destination[1] + destination[3]) / 2.0f;
        const float c = std::cos(rotation);
        const float s = std::sin(rotation);
        const float turn[12] = {c, -s, 0.0f, cx, s, c, 0.0f, cy, 0.0f, 0.0f, 1.0f, 0.0f};
        sprites->SetTransform(turn);
        // Moving the rectangle to be centred on the origin is what makes the transform rotate it
        // about its own centre.
        destination[0] -= cx;
        destination[2] -= cx;
        destination[1] -= cy;
        destination[3] -= cy;
    }
    if (ellipse)
        sprites->DrawEllipse(image, source, destination, colour, shader);
    else
        sprites->DrawImageScaled(image, source, destination, colour, shader);
    if (rotation != 0.0f)
    {
        // Reset to the identity, so sprites drawn after the button are not rotated.
        const float identity[12] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f};
        sprites->SetTransform(identity);
    }
    // The highlight follows the unrotated rectangle even when the image is turned.
    DrawMenuHighlight(record, *this, placed);
    SendEndRender();
}
