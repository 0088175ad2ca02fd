/*
 * Implements the destroy, hurt and show-model nodes. Each constructor sets unconditionalLinks and
 * registers its link fields before calling Refresh. The hurt and model nodes move their values
 * through their dialogs with RunSettings, and the model node stores each sent pose in position and
 * rotation.
 */
#include "editor/world/krEditEntityActionNodes.h"

#include "editor/dialogs/krSettingsDialogs.h"

void krEditDestroyEntity::DeclareMessages(krMessageDeclarer<krEditDestroyEntity>& messages)
{
    DeclareNodeMessages(messages);
}

krEditDestroyEntity::krEditDestroyEntity() : krEditWorldNode(1)
{
    unconditionalLinks = true;
    Refresh();
}

void krEditHurtEntity::DeclareMessages(krMessageDeclarer<krEditHurtEntity>& messages)
{
    DeclareNodeMessages(messages);
}

krEditHurtEntity::krEditHurtEntity() : krEditWorldNode(1)
{
    unconditionalLinks = true;
    // The single sourceLink is registered as the Target slot, while the targetLinks list holds
    // Subject links.
    SetLinkSlot(&krHurtEntity::sourceLink, krLinkKind::Target);
    AddLinkStorage(&krHurtEntity::targetLinks, krLinkKind::Subject);
    Refresh();
}

bool krEditHurtEntity::SupportsLinkKind(int32_t kind) const
{
    // A range check only, as in the AI driver node: kinds outside [0, krLinkKind::Count) are
    // refused.
    return kind >= 0 && kind < krLinkKind::Count;
}

bool krEditHurtEntity::ShowSettings(ui::WindowId /*parent*/)
{
    krHurtEntityDialog dialog;
    dialog.Type = damageType;
    dialog.Damage = damage;
    return RunSettings(dialog,
                       [&]
                       {
                           damageType = dialog.Type;
                           damage = dialog.Damage;
                       });
}

void krEditHurtEntity::RefreshTexts()
{
    // damage is passed as a double to match %.2f, so 1.5 shows as "Damage = 1.50".
    textLines.SetLine(0, krString::Format(u"Damage = %.2f", double(damage)));
}

void krEditShowModel::DeclareMessages(krMessageDeclarer<krEditShowModel>& messages)
{
    messages.Handle<krTriggerSendOrientation, &krEditShowModel::OnSendOrientation>();
    DeclareNodeMessages(messages);
}

krEditShowModel::krEditShowModel() : krEditWorldNode(2)
{
    unconditionalLinks = true;
    AddLinkStorage(&krShowModel::targetLinks, krLinkKind::Target);
    Refresh();
}

krEditShowModel::krEditShowModel(const krEditShowModel& source) : krEditWorldNode(source)
{
    // After the base copy, the trigger part is assigned again, then the listed fields one by one;
    // any member not listed keeps its constructed value.
    krTrigger::operator=(source);
    modelName = source.modelName;
    collision = source.collision;
    targetLinks = source.targetLinks;
    position = source.position;
    rotation = source.rotation;
}

bool krEditShowModel::ShowSettings(ui::WindowId /*parent*/)
{
    krShowModelDialog dialog;
    dialog.Model = modelName.ToUtf8();
    dialog.Collision = CheckOf(collision);
    return RunSettings(dialog,
                       [&]
                       {
                           modelName = krString::FromUtf8(dialog.Model.c_str());
                           collision = FlagOf(dialog.Collision);
                       });
}

void krEditShowModel::OnSendOrientation(const krTriggerSendOrientationData& pose)
{
    position = pose.position;
    // The pose's orientation is stored in rotation.
    rotation = pose.orientation;
}

void krEditShowModel::RefreshTexts()
{
    textLines.SetLine(0, modelName);
    textLines.SetLine(1, FlagLine(u"Collision = %s", collision));
}
