/*
 * Option menu functions decide whether each entry is offered, based on the video device's
 * capabilities and the LightingQuality variable, and push a changed variable's value to the device
 * or to a volume group. Enabled handlers set the flag only for the entries they name and leave the
 * rest as they came. A change handler returns true to accept the value; false means it was refused
 * and the variable was set back.
 */
#include "game/menus/krOptionFunctions.h"

#include "engine/core/config/krBoundedSetting.h"
#include "engine/devices/audio/krVolumeGroup.h"
#include "engine/menu/krGameMenuItem.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVideo.h"
#include "game/menus/krMenuServices.h"

namespace
{

// Shader models, times ten, that the effects need.
constexpr int32_t kReflectionShaderModel = 11;
constexpr int32_t kPostEffectShaderModel = 14;
// Shadow entry "2" needs textures at least this wide.
constexpr int32_t kLargeShadowTextureWidth = 4096;

// The entry a krMenuEnabled query is about, by its internal name.
bool EntryIs(const krMenuEnabledData& record, const char16_t* name)
{
    return record.item != nullptr && record.item->GetIntName().EqualsW(name);
}

int32_t ShaderModel()
{
    const krVideo* video = MenuVideo();
    // Without a device the model reads 0, so every shader-gated entry is disabled.
    return video != nullptr ? video->PixelShaderModel : 0;
}

bool LightingOn()
{
    return MenuVariables().Get(u"LightingQuality").GetInt(0) != 0;
}

// The value as its listener reads it: the text's number, 0 for empty.
float OptionNumber(const krString& value)
{
    return value.ToFloat();
}

// A volume is a gain up to what the voices take; any other is refused and the
// variable goes back to the volume in force, so that a save writes that. True
// when the group took the value.
bool ApplyVolume(krVolumeGroup& group, const krString& name, const krString& value)
{
    const float volume = OptionNumber(value);
    if (!krIsWithinBounds(volume, 0.0f, kMaxGroupVolume))
    {
        krRefuseSetting(MenuVariables(), name, 0.0f, kMaxGroupVolume, group.GetVolume());
        return false;
    }
    group.SetVolume(volume);
    return true;
}

} // namespace

void krShadowQuality::OnMenuEnabled(krMenuEnabledData& record)
{
    if (EntryIs(record, u"1")) record.enabled = LightingOn();
    if (EntryIs(record, u"2"))
    {
        const krVideo* video = MenuVideo();
        // Example: with lighting on, a device whose MaxTextureSize is 2048 offers entry 1 but not
        // entry 2.
        record.enabled =
            LightingOn() && video != nullptr && video->MaxTextureSize >= kLargeShadowTextureWidth;
    }
}

void krMotionBlur::OnMenuEnabled(krMenuEnabledData& record)
{
    if (EntryIs(record, u"0")) record.enabled = true;
    // A device reporting 11 offers reflections (11 ≥ 11) but not motion blur or post effects (11 <
    // 14).
    if (EntryIs(record, u"1")) record.enabled = ShaderModel() >= kPostEffectShaderModel;
}

void krCarLighting::OnMenuEnabled(krMenuEnabledData& record)
{
    if (record.item != nullptr && !EntryIs(record, u"0")) record.enabled = LightingOn();
}

void krPostFX::OnMenuEnabled(krMenuEnabledData& record)
{
    record.enabled = ShaderModel() >= kPostEffectShaderModel;
}

void krFSAA::OnMenuEnabled(krMenuEnabledData&) {}
void krRefFSAA::OnMenuEnabled(krMenuEnabledData&) {}
void krSpecialFX::OnMenuEnabled(krMenuEnabledData&) {}
void krCarDecals::OnMenuEnabled(krMenuEnabledData&) {}

void krReflectionQuality::OnMenuEnabled(krMenuEnabledData& record)
{
    if (EntryIs(record, u"0")) record.enabled = true;
    for (const char16_t* entry : {u"1", u"2", u"3"})
        if (EntryIs(record, entry)) record.enabled = ShaderModel() >= kReflectionShaderModel;
}

bool krReflectionQuality::OnPropertyChanged(const krString&, const krString&)
{
    return true;
}

void krLightingQuality::OnMenuEnabled(krMenuEnabledData& record)
{
    if (!EntryIs(record, u"1")) return;
    const krVideo* video = MenuVideo();
    record.enabled = video != nullptr && video->FloatRenderTargets;
}

bool krLightingQuality::OnPropertyChanged(const krString& name, const krString& value)
{
    // Without a device there is nothing to refuse the value for.
    const krVideo* video = MenuVideo();
    // The value is accepted when there is no device, when the device has float render targets, or
    // when the value is 0. A 1 on a device without float render targets rewrites the variable to
    // "0" and is refused.
    if (video == nullptr || video->FloatRenderTargets || value.ToInt() == 0) return true;
    MenuVariables().Set(name, krString(u"0"));
    return false;
}

bool krTextureQuality::OnPropertyChanged(const krString&, const krString& value)
{
    // The value's integer goes to the shader detail; with no device the value is still accepted.
    if (krVideo* video = MenuVideo()) video->SetShaderDetail(value.ToInt());
    return true;
}

bool krBrightness::OnPropertyChanged(const krString&, const krString& value)
{
    // The option's value is divided by 5, so 5 gives a ramp factor of 1 and 10 gives 2; gamma
    // below is passed unscaled.
    if (krVideo* video = MenuVideo()) video->SetRampFactor1(OptionNumber(value) / 5.0f);
    return true;
}

bool krContrast::OnPropertyChanged(const krString&, const krString& value)
{
    if (krVideo* video = MenuVideo()) video->SetRampFactor2(OptionNumber(value) / 5.0f);
    return true;
}

bool krGamma::OnPropertyChanged(const krString&, const krString& value)
{
    if (krVideo* video = MenuVideo()) video->SetRampFactor3(OptionNumber(value));
    return true;
}

bool krFXVolume::OnPropertyChanged(const krString& name, const krString& value)
{
    // The same value goes to the effects group first and then to the menu sound group; if the
    // first refuses it, the second is not set.
    return ApplyVolume(FXVolumeGroup(), name, value) && ApplyVolume(MenuSoundGroup(), name, value);
}

bool krMusicVolume::OnPropertyChanged(const krString& name, const krString& value)
{
    return ApplyVolume(MusicVolumeGroup(), name, value);
}

void krSavePhoto::OnMenuItemSelectionChanged(krMenuItemSelectionChangedData& record)
{
    krConfigFunc::OnMenuItemSelectionChanged(record);
}
