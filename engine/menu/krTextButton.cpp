/*
 * A text element: ReadProperty fills the size, shader, font and text settings, and InitFunctions
 * loads the shader. On each update and each render, Refresh sends krMenuText to the button itself.
 * OnMenuText then asks the font function and the text function, and Layout measures the answer and
 * places the rect at the position the menu functions give. Render multiplies in the colour query
 * and draws the text block, clipped when asked. textRecord carries the key, text and font from one
 * refresh to the next, and textHash keeps measurement to changes of text.
 */
#include "engine/menu/krTextButton.h"

#include "engine/core/base/krMessageNameRegistry.h"
#include "engine/core/math/krTruncate.h"
#include "engine/fonts/krFontSystem.h"
#include "engine/menu/krMenuText.h"
#include "engine/menu/krMenuVirtualSize.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/shaders/krShader.h"

#include <string>

namespace
{

void ReadTextAlign(const char* value, int32_t& align)
{
    // A word's index is its alignment code, matching kLeft to kJustified. Matching ignores case,
    // and an unknown word leaves align unchanged.
    static constexpr const char* kWords[] = {"Left", "Right", "Center", "Justified"};
    for (int32_t code = 0; code < 4; ++code)
        if (StrEqualNoCase(value, kWords[code])) align = code;
}

int32_t PanelOffset(int32_t code, int32_t extent)
{
    // Code 1 gives half the extent and 2 the whole of it. A width of 640 with code 1 gives 320,
    // and any other code gives 0.
    return code == 1 ? extent / 2 : code == 2 ? extent : 0;
}

} // namespace

krTextButton::krTextButton()
{
    EnterMessageNameOnce<krMenuText>();
    // The "Empty" key and its translation are shown until a Text key is read.
    textRecord.key = krString(u"Empty");
    textRecord.text = GetLanguageText(textRecord.key);
}

krTextButton::~krTextButton() = default;

bool krTextButton::ReadProperty(krMenuReader* reader, const char* name, const char** attributes)
{
    if (StrEqualNoCase(name, "Size"))
    {
        // Attributes come as name/value pairs ended by a null name; null attributes run no loop.
        for (const char** pair = attributes; pair && pair[0]; pair += 2)
            if (StrEqualNoCase(pair[0], "x"))
                size.width = krString::FromUtf8(pair[1]).ToFloat();
            else if (StrEqualNoCase(pair[0], "y"))
                size.height = krString::FromUtf8(pair[1]).ToFloat();
            else if (StrEqualNoCase(pair[0], "Clip"))
                clip = krString::FromUtf8(pair[1]).ToInt() != 0;
        return true;
    }
    if (StrEqualNoCase(name, "Shader"))
    {
        for (const char** pair = attributes; pair && pair[0]; pair += 2)
            if (StrEqualNoCase(pair[0], "Name")) shaderName = krString::FromUtf8(pair[1]);
        return true;
    }
    const bool font = StrEqualNoCase(name, "Font");
    if (!font && !StrEqualNoCase(name, "Text")) return krButton::ReadProperty(reader, name, attributes);
    krMenuFuncEntry& entry = font ? fontFunc : textFunc;
    AdoptTemplateProps(entry.properties);
    for (const char** pair = attributes; pair && pair[0]; pair += 2)
    {
        // Every attribute is kept in the entry's properties, including the ones also read here.
        SetMenuAttribute(entry.properties, pair[0], pair[1]);
        if (StrEqualNoCase(pair[0], "Func"))
            entry.classId = MenuAttributeHash(pair[1]);
        else if (font && StrEqualNoCase(pair[0], "Name"))
            fontName = selectedFontName = krString::FromUtf8(pair[1]);
        else if (font && StrEqualNoCase(pair[0], "SelectedName"))
            selectedFontName = krString::FromUtf8(pair[1]);
        else if (!font && StrEqualNoCase(pair[0], "Key"))
        {
            textRecord.key = krString::FromUtf8(pair[1]);
            // The key is translated at once, so the text matches the key before any frame runs.
            textRecord.text = GetLanguageText(textRecord.key);
        }
        else if (!font && StrEqualNoCase(pair[0], "Align"))
            ReadTextAlign(pair[1], align);
    }
    return true;
}

void krTextButton::InitFunctions()
{
    krButton::InitFunctions();
    krEngine& engine = krEngine::Global();
    krVideo* video = engine.GetVideo();
    // Without a video device the shader is not loaded and the one already held stays.
    if (video == nullptr) return;
    krShader* loaded = video->LoadShader(shaderName, krPropertyTable());
    // Resetting to the pointer already owned would delete the shader still in use, so it is
    // replaced only when a different one loads.
    if (loaded != shader_.get()) shader_.reset(loaded);
    if (shader_ != nullptr && engine.GetSpriteRenderer() != nullptr)
        shader_->SetParent(engine.GetSpriteRenderer());
}

krMenuRect krTextButton::GetRect(int32_t mode) const
{
    // Mode 0 is the layout rect; the other modes are shifted for the panel alignment.
    if (mode == 0) return rect;
    const krMenuVirtualSize screen = GetMenuVirtualSize();
    const auto dx = float(PanelOffset(panelAlignX, screen.width));
    const auto dy = float(PanelOffset(panelAlignY, screen.height));
    // With screen width 640, panelAlignX 1 and rect.left 10, the left becomes 330.
    return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

void krTextButton::OnUpdate(krGameMenuUpdateData& record)
{
    krButton::OnUpdate(record);
    // true marks this as a frame refresh. krTextField only draws its caret on frame refreshes.
    Refresh(true);
}

void krTextButton::OnMenuText(krMenuTextData& record)
{
    EnterMessageNameOnce<krMenuFont>();
    krMenuFontData query;
    query.properties = fontFunc.properties;
    query.item = this;
    query.highlighted = active;
    // The highlighted state picks the selected font; the font function may still replace it.
    query.font = krFontSystem::Global().FindFont(active ? selectedFontName : fontName);
    if (krMessageReceiver* function = fontFunc.Resolve()) krSendMessage<krMenuFont>(*function, query);
    record.font = query.font;
    krMessageReceiver* function = textFunc.Resolve();
    // Without a text function the record keeps the text it came with: the key's translation or
    // text set by SetText.
    if (function == nullptr) return;
    record.properties = textFunc.properties;
    krSendMessage<krMenuText>(*function, record);
}

void krTextButton::Refresh(bool fromFrame)
{
    textRecord.refresh = fromFrame;
    textRecord.item = this;
    // Sent to the button itself, so OnMenuText answers it unless a derived class handles the
    // message.
    krSendMessage<krMenuText>(*this, textRecord);
    Layout(textRecord);
}

void krTextButton::RefreshText()
{
    Refresh(false);
}

void krTextButton::Layout(const krMenuTextData& record)
{
    const uint32_t hash = record.text.HashBytes();
    // Only a change of text remeasures; switching between the two fonts keeps the last measured
    // size.
    if (hash != textHash)
    {
        int32_t width = 0;
        int32_t height = 0;
        if (record.font != nullptr)
            record.font->MeasureBlock(record.text, TruncateToInt32(size.width), TruncateToInt32(size.height),
                                      width, height);
        textSize = {float(width), float(height)};
        textHash = hash;
    }
    // The position is whatever the menu functions answer, such as a sliding reference.
    const krMenuPosData place = AskPosition(0.0f, 0.0f);
    const float left = AlignedStart(place.x, alignX, textSize.width);
    const float top = AlignedStart(place.y, alignY, textSize.height);
    // Truncation toward zero puts the block on whole pixels: 12.7 becomes 12, and -3.5 becomes -3.
    rect.left = float(TruncateToInt32(left));
    rect.top = float(TruncateToInt32(top));
    rect.right = rect.left + textSize.width;
    rect.bottom = rect.top + textSize.height;
}

void krTextButton::Render(krGameMenuRenderData& record)
{
    // Refreshing again here means the drawn text and rect are those of this frame.
    Refresh(true);
    EnterMessageNameOnce<krMenuColor>();
    krMenuColorData query;
    krSendMessage<krMenuColor>(*this, query);
    const krColor colour{query.colour[0] * record.colour[0], query.colour[1] * record.colour[1],
                         query.colour[2] * record.colour[2], query.colour[3] * record.colour[3]};
    // A colour this close to transparent is not drawn.
    if (colour.a < 0.01f) return;
    krSpriteRenderer* sprites = krEngine::Global().GetSpriteRenderer();
    if (sprites == nullptr) return;
    const krMenuRect area = GetRect(1);
    float block[4] = {area.left, area.top, area.right, area.bottom};
    if (clip)
    {
        // Clipping pushes the block as the clip area and then draws in its local space. An area of
        // (100, 50, 300, 80) becomes the block (0, 0, 200, 30).
        sprites->PushClipRect(nullptr, block, 0.0f, 1.0f);
        block[0] = block[1] = 0.0f;
        block[2] = area.right - area.left;
        block[3] = area.bottom - area.top;
    }
    // A shader that did not load draws with the renderer's own.
    krShader* drawWith = shader_ != nullptr ? shader_.get() : sprites->GetShader(krSpriteShader::Alpha);
    sprites->DrawTextBlock(textRecord.text, textRecord.font, block, align, colour, drawWith);
    // The clip is popped only when one was pushed.
    if (clip) sprites->PopClipRect();
}

void krTextButton::SetText(const krString& text)
{
    // The key is kept. The set text lasts until a text function answers another.
    textRecord.text = text;
}

void krTextButton::AppendText(const krString& text)
{
    // The new text goes after the shown one, then the language table's "newline".
    std::u16string joined(textRecord.text.View());
    joined += text.View();
    joined += GetLanguageText(krString(u"newline")).View();
    textRecord.text = krString(joined);
}

krString krTextButton::GetText() const
{
    // The key's translation, so text from SetText or AppendText is not returned.
    return GetLanguageText(textRecord.key);
}
