#pragma once
// Puts mission information on the player's screen once fired, about a list of
// targets (its target links, or else the instigator of every firing): their
// texts in one of two slots at the top right, markers on the HUD map, a 3D arrow
// toward the nearest living one, or, for the Custom kind, answers to HUD
// elements asking the menu function of its name for a text, image and colour.
// Main thread only.
#include "engine/core/base/krString.h"
#include "engine/core/math/krColor.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/menu/krMenuFuncMessages.h"
#include "engine/video/krTexture.h"
#include "game/missions/krTrigger.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class krCamera;
class krHUDMapLinks;
class krMesh;

class krHUDLink : public krTrigger
{
    KR_CLASS(krHUDLink, krTrigger)
public:
    enum Kind : int32_t
    {
        kSpace1 = 0,
        kSpace2 = 1,
        kMap = 2,
        kWeapon = 3,
        kArrow = 4,
        kCustom = 5,
    };
    // The render passes it draws in: the arrow, then the screen texts.
    static constexpr int32_t kArrowPass = 8;
    static constexpr int32_t kTextPass = 31;

    static void DeclareMessages(krMessageDeclarer<krHUDLink>& messages);

    krHUDLink();
    ~krHUDLink() override;

    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;
    virtual void OnTriggerReset();
    virtual void OnGameReset();
    virtual void OnPreCache();
    virtual void OnTriggerMessage(int32_t instigator);
    virtual void OnRender(const krRenderContext& render);
    virtual void GetMenuColor(krMenuColorData& record);
    virtual void GetMenuText(krMenuTextData& record);
    virtual void GetMenuImage(krMenuImageData& record);

    // The arrow's placement in camera space for a rendering camera and the
    // nearest target's position; none when the target stands straight above or
    // below the camera.
    static std::optional<krMatrix34> ArrowPlacement(const krPropertyTable& settings, const krCamera& camera,
                                                    const krVertex& target);
    // Where a text of that width starts in the slot of a Space kind, on the
    // 800 x 600 grid, x from its right edge.
    static void TextPosition(int32_t kind, float width, float position[2]);
    // The position of the nearest target entity that answers with health,
    // ties to the earlier; none without one.
    std::optional<krVertex> NearestTarget(const krVertex& from);

    std::unique_ptr<krMesh> arrowMesh;
    uint8_t active = 0;
    std::vector<int32_t> targets;
    krTextureRef texture;
    krString image;
    krColor color = krColor::White;
    std::vector<int32_t> targetLinks;
    int32_t kind = kMap;
    int32_t mode = 0;
    krString name;
    // The HUD map list the link is on; kept by that list.
    krHUDMapLinks* onMap = nullptr;

private:
    template <class Fields> void ListFields(Fields& fields);

    void DrawTexts();
    void DrawArrow(const krCamera& camera);
};
