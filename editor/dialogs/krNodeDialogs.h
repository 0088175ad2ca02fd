#pragma once
// The settings dialogs of the node kinds: data holders whose members the node
// fills before the dialog runs and reads after OK. Texts are UTF-8; flags hold
// 0 or 1; choices the index of the chosen entry (-1 none).
#include "editor/dialogs/krFormDialog.h"

#include <cstdint>
#include <string>
#include <vector>

class krCreateCamera;

class krBuildingTriggerDialog : public krFormDialog<krBuildingTriggerDialog>
{
public:
    krBuildingTriggerDialog();
    std::string Name;
};

class krCheckpointDialog : public krFormDialog<krCheckpointDialog>
{
public:
    krCheckpointDialog();
    std::string Mesh, Sound, Hud, Visual;
    int32_t AlwaysVisible = 0, Rotate = 0;
    float Size = 0.0f, Time = 0.0f;
    int32_t SphereCheckPoint = 0, PlaneCheckPoint = 0;
};

class krCompareTriggerDialog : public krFormDialog<krCompareTriggerDialog>
{
public:
    krCompareTriggerDialog();
    std::string Mode;
};

// The item and action lists come from the control item kind's names.
class krControlItemDialog : public krFormDialog<krControlItemDialog>
{
public:
    krControlItemDialog();
    int32_t Item = 0, Action = 0;

protected:
    bool OnInitDialog() override;
};

class krEditorAddVariableDialog : public krFormDialog<krEditorAddVariableDialog>
{
public:
    krEditorAddVariableDialog();
    std::string Data;
    int32_t SaveConfig = 0, ReturnTrue = 0;
};

class krCreateAIDriverDialog : public krFormDialog<krCreateAIDriverDialog>
{
public:
    krCreateAIDriverDialog();
    int32_t FollowPath = 0;
    std::string FirstPathNode;
    int32_t WeaponLevel = 0;
    int32_t SpawnNearTarget = 0, RespawnNearTarget = 0, SpawnRockets = 0, TurnOnHorn = 0, TurnOnLights = 0,
            NonAggressive = 0;
    float MaxVelocity = 0.0f, MaxAcceleration = 0.0f;
    int32_t AllowWeaponControl = 0, AllowBoostControl = 0, CrushTraffic = 0;
    std::string Driver;
    float Priority = 0.0f;
};

// "Compute visibility" (button 3) rebuilds the camera's key frames at once;
// without a camera to build them on, the button is disabled.
class krCreateCameraDialog : public krFormDialog<krCreateCameraDialog>
{
public:
    krCreateCameraDialog();
    int32_t Mode = 0;
    float StartFov = 0.0f, EndFov = 0.0f, PosBlend = 0.0f, RotBlend = 0.0f, FovBlend = 0.0f;
    int32_t PosSmoothStart = 0, RotSmoothStart = 0, FovSmoothStart = 0;
    int32_t PosSmoothEnd = 0, RotSmoothEnd = 0, FovSmoothEnd = 0;
    // The node's camera trigger, set before the dialog runs.
    krCreateCamera* camera = nullptr;

protected:
    bool OnInitDialog() override;
};

// The car types: the model files' names in "Vehicles", without their
// extension, one entry per file in the order the mounts list them.
class krCreateCarDialog : public krFormDialog<krCreateCarDialog>
{
public:
    krCreateCarDialog();
    std::string Type;
    float Velocity = 0.0f, HP = 0.0f, MaxHP = 0.0f;
    int32_t TurnOnHorn = 0, TurnOnLights = 0;
    std::string Driver;
    float Priority = 0.0f;
    int32_t Color = 0;
    int32_t AllowSpot = 0;
    float Boost = 0.0f;

protected:
    bool OnInitDialog() override;
};

class krCreateHUDDialog : public krFormDialog<krCreateHUDDialog>
{
public:
    krCreateHUDDialog();
    std::string Name, Key0, Key1;
    float ActiveTime = 0.0f, RemoveTime = 0.0f;
    int32_t Cache = 0;
};

// The fourth position value has no control: it comes back as it went in.
class krCreateSoundDialog : public krFormDialog<krCreateSoundDialog>
{
public:
    krCreateSoundDialog();
    std::string Sound;
    int32_t Spatial = 0;
    float X = 0.0f, Y = 0.0f, Z = 0.0f, W = 0.0f;
    float Min = 0.0f, Max = 0.0f;
    int32_t Looped = 0, SpecialVolume = 0;
};

class krCreateTextMessageDialog : public krFormDialog<krCreateTextMessageDialog>
{
public:
    krCreateTextMessageDialog();
    std::string IconName;
    int32_t Key = 0, Absolute = 0;
};

class krDamageTriggerDialog : public krFormDialog<krDamageTriggerDialog>
{
public:
    krDamageTriggerDialog();
    int32_t ReferToKiller = 0, CheckAllEntities = 0;
    float Threshold = 0.0f;
};

class krDestroyAIDriverDialog : public krFormDialog<krDestroyAIDriverDialog>
{
public:
    krDestroyAIDriverDialog();
    int32_t KeepCar = 0;
};

// The control item kind's names, which its dialog lists.
const std::vector<std::string>& ControlItemNames();
const std::vector<std::string>& ControlActionNames();
// The car types the car dialog lists.
std::vector<std::string> CarTypeNames();
