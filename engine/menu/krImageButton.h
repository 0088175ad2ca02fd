#pragma once
// The menu widget that shows one image per state (0 normal, 1 active, 2
// disabled, 3 extra), or what its image function hands it, through a shader
// per state: cut by its offset and size value functions, optionally as the
// ellipse inscribed in its rectangle, rotated about its centre, hit through a
// mask in image pixels, and clicked by keyboard shortcuts. Main thread only.
#include "engine/menu/krButton.h"
#include "engine/menu/krMenuMask.h"
#include "engine/menu/krMenuShortcut.h"
#include "engine/video/krTexture.h"
#include "engine/video/shaders/krShader.h"

#include <memory>
#include <vector>

class krImageButton : public krButton
{
    KR_CLASS(krImageButton, krButton)
public:
    static void DeclareMessages(krMessageDeclarer<krImageButton>& messages)
    {
        messages.Handle<krGameMenuInput, &krImageButton::HandleInput>();
        messages.Handle<krGameMenuUpdate, &krImageButton::OnUpdate>();
        messages.Handle<krGameMenuRender, &krImageButton::Render>();
    }

    // "Image", "Shader", "Shortcut", "Offset", "Size", "Mask" and "Circle";
    // any other name goes to the button.
    bool ReadProperty(krMenuReader* reader, const char* name, const char** attributes) override;
    // The button's, then the images by name (a missing disabled or extra name
    // falls back to the normal or active one) and the shaders, unless an image
    // function supplies the images.
    void InitFunctions() override;
    // The current image of the active (or normal) state at the position; empty
    // without one.
    krMenuRect GetRect(int32_t mode) const override;
    void OnUpdate(krGameMenuUpdateData& record) override;
    void HandleInput(krGameMenuInputData& input) override;
    // The rectangle, then the mask (in image pixels from the position).
    bool HitTest(int32_t pointX, int32_t pointY) const override;
    virtual void Render(krGameMenuRenderData& record);

    // 0 normal, 1 active, 2 disabled by the item's state.
    int32_t StateIndex();

    // What is measured and drawn per state: each holds a reference of its own.
    // The script's SetImage sets all four.
    mutable krTextureRef images[4];
    float rotation = 0.0f; // radians
    krString imageNames[4];
    krString shaderNames[4];
    krMenuFuncEntry imageFunc;
    krMenuFuncEntry offsetFuncs[2];
    krMenuFuncEntry sizeFuncs[2];
    // Drawn size; -1 takes the image's own side.
    float size[2] = {-1.0f, -1.0f};
    bool ellipse = false;
    krMenuMask mask;
    std::vector<krPanelShortcut> shortcuts;

private:
    // Asks the image function for state k; the index it ends with. The
    // function's source rectangle and destination size go to answer when given.
    int32_t RefreshImage(int32_t k, krMenuImageData* answer = nullptr) const;

    // The position after the position function and the alignment.
    void Position(float& px, float& py) const;
    float ValueOf(const krMenuFuncEntry& entry) const;

    krTextureRef loaded_[4];
    std::unique_ptr<krShader> shaders_[4];
    // What images[k] was taken from, so that it is cloned again only when that changes.
    mutable krTexture* imageSources_[4] = {};
};
