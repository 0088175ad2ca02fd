#pragma once
// Covers the whole screen for a while once fired: a texture stretched over it,
// a solid colour, or a menu file shown on its game's current HUD. It fades the
// picture in, holds it, fires its links when the fade-out begins and fades it
// out; a reset cuts the hold short (the default hold of 10000 s lasts until
// one). Updates and draws whether enabled or not. Main thread only.
#include "engine/core/base/krString.h"
#include "engine/core/math/krColor.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/video/krTexture.h"
#include "game/missions/krTrigger.h"

#include <cstdint>
#include <memory>

class krMenu;
class krShader;

class krScreenImage : public krTrigger
{
    KR_CLASS(krScreenImage, krTrigger)
public:
    // The render pass the picture is drawn in.
    static constexpr int32_t kPass = 28;

    static void DeclareMessages(krMessageDeclarer<krScreenImage>& messages);

    krScreenImage();
    ~krScreenImage() override;

    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;
    virtual void OnPreCache();
    virtual void OnTriggerReset();
    virtual void OnTriggerMessage(int32_t instigator);
    virtual void OnUpdate(float dt);
    virtual void OnRender(const krRenderContext& render);

    // The opacity factor at elapsed; none once the show is over.
    float Opacity(bool& over) const;
    bool IsIdle() const { return !(elapsed < fadeIn + wait + fadeOut); }

    float elapsed = 10001.0f;
    krTextureRef texture;
    std::unique_ptr<krShader> shader;
    std::unique_ptr<krMenu> menu;
    float fadeIn = 0.5f;
    float wait = 10000.0f;
    float fadeOut = 0.5f;
    krColor color = krColor::White;
    krString imageName;
    krString shaderName{u"krSprite_Alpha.KRS"};
    int32_t reserved[4] = {0, 0, 18, 18};
    uint8_t linkFxVolume = 1;

private:
    template <class Fields> void ListFields(Fields& fields);

    void OnUpdateMessage(const krUpdateData& step);

    // Takes the menu off the HUD, which shows it no more.
    void HideMenu();
    void Draw(float opacity);
};
