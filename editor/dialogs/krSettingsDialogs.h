#pragma once
// The settings dialogs of the node kinds that show their values in plain
// controls: one class per dialog, its members in exchange order. The lists of
// the give-item and HUD-link dialogs are the names their nodes hand over;
// the hurt types are fixed. The volume dialog's type and fourth position
// component are carried, never shown.
#include "editor/dialogs/krFormDialog.h"

#include <cstdint>
#include <string>
#include <vector>

class krEndGameDialog : public krFormDialog<krEndGameDialog>
{
public:
    krEndGameDialog();
    std::string Message;
    int32_t Silent = 0, Success = 0;
};

class krEnterLeaveEventDialog : public krFormDialog<krEnterLeaveEventDialog>
{
public:
    krEnterLeaveEventDialog();
    int32_t ReferToTarget = 0;
};

class krEntityCacheDialog : public krFormDialog<krEntityCacheDialog>
{
public:
    krEntityCacheDialog();
};

class krEntityKilledEventDialog : public krFormDialog<krEntityKilledEventDialog>
{
public:
    krEntityKilledEventDialog();
    int32_t ReferToKiller = 0, CheckAllEntities = 0, KillerMustBePlayer1 = 0;
};

class krFinishDialog : public krFormDialog<krFinishDialog>
{
public:
    krFinishDialog();
    int32_t LapCount = 0, TrackDirection = 0;
    float AILookAheadTime = 0.0f;
};

// A combo box's entries as the dialog opens; the member picks one by its place.
template <class Self> class krListedDialog : public krFormDialog<Self>
{
protected:
    using krFormDialog<Self>::krFormDialog;
    bool OnInitDialog() override;
    // Each combo with its entries, in the order they are filled.
    virtual std::vector<std::pair<int32_t, std::vector<std::string>>> Lists() const = 0;
};

class krGiveItemDialog : public krListedDialog<krGiveItemDialog>
{
public:
    krGiveItemDialog();
    int32_t Item = 0;
    // The give-item node's item names.
    std::vector<std::string> items;

protected:
    std::vector<std::pair<int32_t, std::vector<std::string>>> Lists() const override;
};

class krHUDLinkDialog : public krListedDialog<krHUDLinkDialog>
{
public:
    krHUDLinkDialog();
    std::string Image;
    float ColorR = 1.0f, ColorG = 1.0f, ColorB = 1.0f, ColorA = 1.0f;
    int32_t Slot = 0, Operation = 0;
    std::string Name;
    // The HUD-link node's slot and operation names.
    std::vector<std::string> slots, operations;

protected:
    std::vector<std::pair<int32_t, std::vector<std::string>>> Lists() const override;
};

class krHurtEntityDialog : public krListedDialog<krHurtEntityDialog>
{
public:
    krHurtEntityDialog();
    int32_t Type = 0;
    float Damage = 0.0f;

protected:
    std::vector<std::pair<int32_t, std::vector<std::string>>> Lists() const override;
};

class krLoadSkyDialog : public krFormDialog<krLoadSkyDialog>
{
public:
    krLoadSkyDialog();
    std::string SkyName;
    float Rotation = 0.0f;
    int32_t EnableWeather = 0;
    std::string Texture, Shader;
    float Density = 0.0f, FallMag = 0.0f, WindMag = 0.0f, Size1 = 0.0f, Size2 = 0.0f;
    int32_t DrawDropSplats = 0;
};

class krPlayerCarTriggerDialog : public krFormDialog<krPlayerCarTriggerDialog>
{
public:
    krPlayerCarTriggerDialog();
    float Value = 0.0f;
};

class krPlayMusicDialog : public krFormDialog<krPlayMusicDialog>
{
public:
    krPlayMusicDialog();
    std::string Music;
    int32_t Volume = 0, ImmediateStop = 0;
};

class krRushCreatePlayerDialog : public krFormDialog<krRushCreatePlayerDialog>
{
public:
    krRushCreatePlayerDialog();
    std::string Name;
    int32_t AllowAI = 0, AllowCarSelect = 0, AIName = 0;
};

class krRushEndGameDialog : public krFormDialog<krRushEndGameDialog>
{
public:
    krRushEndGameDialog();
    int32_t Respect = 0, Money = 0, Contacts = 0;
    std::string EarnCar, LoseCar;
};

class krScreenImageDialog : public krFormDialog<krScreenImageDialog>
{
public:
    krScreenImageDialog();
    float FadeIn = 0.0f, Wait = 0.0f, FadeOut = 0.0f;
    float ColorR = 1.0f, ColorG = 1.0f, ColorB = 1.0f, ColorA = 1.0f;
    std::string Image, Shader;
    int32_t LinkFXVolume = 0;
};

class krScriptLinkDialog : public krFormDialog<krScriptLinkDialog>
{
public:
    krScriptLinkDialog();
    std::string Script;
    int32_t CleanOldScript = 0;
};

class krShowModelDialog : public krFormDialog<krShowModelDialog>
{
public:
    krShowModelDialog();
    std::string Model;
    int32_t Collision = 0;
};

class krTriggerTargetDialog : public krFormDialog<krTriggerTargetDialog>
{
public:
    krTriggerTargetDialog();
    std::string Name;
};

class krSpawnTrafficDialog : public krFormDialog<krSpawnTrafficDialog>
{
public:
    krSpawnTrafficDialog();
    float SpawnIn = 0.0f, SpawnOut = 0.0f, Remove = 0.0f;
    int32_t Count = 0, Type = 0, FullStart = 0, InstantEmpty = 0, Lights = 0;
};

class krTextNoteDialog : public krFormDialog<krTextNoteDialog>
{
public:
    krTextNoteDialog();
    std::string Text;
};

class krTrafficManagerDialog : public krFormDialog<krTrafficManagerDialog>
{
public:
    krTrafficManagerDialog();
};

class krVolumeTriggerDialog : public krFormDialog<krVolumeTriggerDialog>
{
public:
    krVolumeTriggerDialog();
    int32_t VolumeType = 0;
    float PositionX = 0.0f, PositionY = 0.0f, PositionZ = 0.0f, PositionW = 0.0f;
    float Radius = 0.0f;
    int32_t AutoDestroy = 0;
};

// "Fire", "Explosion", "Bullet", "Hit".
const std::vector<std::string>& HurtTypeNames();
