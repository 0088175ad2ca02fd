#pragma once
// The menu element that shows one text: a language key's translation, what a
// text function answers each frame, or what the game and scripts set. It is a
// button whose area is the block the text measures, drawn with a named font in
// one of four alignments and optionally clipped to that block. Main thread only.
#include "engine/menu/krButton.h"

#include <memory>

class krShader;

struct krTextBlockSize
{
    float width = 0.0f;
    float height = 0.0f;
};

class krTextButton : public krButton
{
    KR_CLASS(krTextButton, krButton)
public:
    static void DeclareMessages(krMessageDeclarer<krTextButton>& messages)
    {
        messages.Handle<krGameMenuUpdate, &krTextButton::OnUpdate>();
        messages.Handle<krGameMenuRender, &krTextButton::Render>();
        messages.Handle<krMenuText, &krTextButton::OnMenuText>();
    }

    // Text alignments inside the block ("Align" of "Text").
    static constexpr int32_t kLeft = 0;
    static constexpr int32_t kRight = 1;
    static constexpr int32_t kCenter = 2;
    static constexpr int32_t kJustified = 3;

    krTextButton();
    ~krTextButton() override;

    // "Size", "Font", "Shader" and "Text"; other names go to the button.
    bool ReadProperty(krMenuReader* reader, const char* name, const char** attributes) override;
    // The button's, then the shader is loaded when there is a video device.
    void InitFunctions() override;
    // The laid-out block; mode other than 0 adds the panel alignment.
    krMenuRect GetRect(int32_t mode) const override;
    // The button's update, then the text is asked for and laid out.
    void OnUpdate(krGameMenuUpdateData& record) override;
    virtual void Render(krGameMenuRenderData& record);
    // Serves any sender: the font query, then the text function.
    virtual void OnMenuText(krMenuTextData& record);

    // Shown until something replaces it; the key stays.
    void SetText(const krString& text);
    // text, then the language table's "newline", after the shown text.
    void AppendText(const krString& text);
    // The current translation of the key, not the text on display.
    krString GetText() const;
    // Asks for the text once, as a caller outside the frame, and lays it out.
    void RefreshText();
    const krString& GetShownText() const { return textRecord.text; }

    krTextBlockSize size{1000.0f, 1000.0f}; // the largest block, virtual pixels
    int32_t align = kJustified;
    bool clip = false;
    krString shaderName{u"krSprite_Alpha.KRS"};
    krMenuFuncEntry textFunc;
    krString fontName{u"DefaultMenu"};
    krString selectedFontName{u"DefaultMenu"};
    krMenuFuncEntry fontFunc;
    // Of the text last measured; the empty text hashes to 0, so it is never measured.
    uint32_t textHash = 0;
    krMenuTextData textRecord;
    krMenuRect rect;          // before panel alignment
    krTextBlockSize textSize; // measured

private:
    void Refresh(bool fromFrame);
    void Layout(const krMenuTextData& record);

    std::unique_ptr<krShader> shader_;
};
