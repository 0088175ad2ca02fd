#pragma once
// The nodes that act on entities: destroying them (one empty line, normal
// links, no settings), hurting them ("Damage = %.2f"; the runtime's source as
// its one target link and its targets as its subject links; alternate links
// are taken and kept nowhere) and showing a model (its file name and
// "Collision = %s"; target links; the free camera's pose placed as sent). All
// three link without asking their targets.
//
// Removing and hiding an entity have no node: their names stand for the
// message classes' ids, and nothing looks them up.
#include "editor/world/krEditWorldNode.h"
#include "game/missions/actions/krDestroyEntity.h"
#include "game/missions/actions/krHurtEntity.h"
#include "game/missions/actions/krShowModel.h"
#include "game/missions/events/krEntityEventMessages.h"
#include "game/missions/krTriggerMessages.h"

class krEditDestroyEntity : public krEditWorldNode<krDestroyEntity>
{
    KR_EDIT_TRIGGER(krEditDestroyEntity, krDestroyEntity)
public:
    static void DeclareMessages(krMessageDeclarer<krEditDestroyEntity>& messages);

    krEditDestroyEntity();
    krEditDestroyEntity(const krEditDestroyEntity& source) = default;
};

class krEditHurtEntity : public krEditWorldNode<krHurtEntity>
{
    KR_EDIT_TRIGGER(krEditHurtEntity, krHurtEntity)
public:
    static void DeclareMessages(krMessageDeclarer<krEditHurtEntity>& messages);

    krEditHurtEntity();
    krEditHurtEntity(const krEditHurtEntity& source) = default;

    // Every kind: a new target replaces the old one, the alternate kind is dropped.
    bool SupportsLinkKind(int32_t kind) const override;
    bool ShowSettings(ui::WindowId parent) override;

private:
    void RefreshTexts() override;
};

class krEditShowModel : public krEditWorldNode<krShowModel>
{
    KR_EDIT_TRIGGER(krEditShowModel, krShowModel)
public:
    static void DeclareMessages(krMessageDeclarer<krEditShowModel>& messages);

    krEditShowModel();
    // The fields; the model is built by the copy's own mission.
    krEditShowModel(const krEditShowModel& source);

    bool ShowSettings(ui::WindowId parent) override;
    // The placement as sent; no line shows it.
    void OnSendOrientation(const krTriggerSendOrientationData& pose);

private:
    void RefreshTexts() override;
};

struct krEditRemoveEntity
{
    KR_CLASS_IDENTITY_AS("krRemoveEntity", u"krEditRemoveEntity")
};
static_assert(krEditRemoveEntity::ClassId == krRemoveEntity::ClassId);

struct krEditHideEntity
{
    KR_CLASS_IDENTITY_AS("krHideEntity", u"krEditHideEntity")
};
static_assert(krEditHideEntity::ClassId == krHideEntity::ClassId);
