/*
 * Links the sound and music nodes to their modal dialogs. Each dialog is filled from the trigger's
 * fields; on OK the lambda takes the values back, and RunSettings then redraws the lines. Music
 * volume passes through a whole-percent slider in both directions. OnCopied drops the run-time
 * sound or music handle so a copy never shares the source's.
 */
#include "editor/world/krEditSoundNodes.h"

#include "editor/dialogs/krNodeDialogs.h"
#include "editor/dialogs/krSettingsDialogs.h"

#include <algorithm>
#include <cmath>

// Example: 0.25 gives 25; 1.7 clamps to 100; -0.3 clamps to 0; NaN gives 0.
int32_t VolumeSliderPosition(float volume)
{
    // Clamped before the conversion: a volume from a file may be any float.
    if (std::isnan(volume)) return 0;
    // Working in double keeps the multiply and the clamp from overflowing before lround.
    const double percent = std::clamp(double(volume) * 100.0, 0.0, 100.0);
    return int32_t(std::lround(percent));
}

float VolumeOfSliderPosition(int32_t position)
{
    // No clamp on the way back: 25 gives 0.25, and a position of 150 would give 1.5.
    return float(position / 100.0);
}

void krEditCreateSound::DeclareMessages(krMessageDeclarer<krEditCreateSound>& messages)
{
    messages.Handle<krTriggerSendOrientation, &krEditCreateSound::OnSendOrientation>();
    DeclareNodeMessages(messages);
}

// Three lines: file name, spatial flag, looped flag.
krEditCreateSound::krEditCreateSound() : krEditWorldNode(3)
{
    title = krString(u"Create Sound");
    // The target is held in a single slot, so SupportsLinkKind turns down a second target while
    // the first link is there.
    SetLinkSlot(&krCreateSound::target, krLinkKind::Target);
    Refresh();
}

bool krEditCreateSound::ShowSettings(ui::WindowId /*parent*/)
{
    krCreateSoundDialog dialog;
    dialog.Sound = fileName.ToUtf8();
    dialog.Spatial = CheckOf(spatial);
    dialog.X = position.x;
    dialog.Y = position.y;
    dialog.Z = position.z;
    // The position's fourth component is edited as well as x, y and z.
    dialog.W = position.w;
    dialog.Min = minDistance;
    dialog.Max = maxDistance;
    dialog.Looped = CheckOf(looped);
    dialog.SpecialVolume = CheckOf(specialVolume);
    return RunSettings(dialog,
                       [&]
                       {
                           fileName = krString::FromUtf8(dialog.Sound.c_str());
                           spatial = FlagOf(dialog.Spatial);
                           position = {dialog.X, dialog.Y, dialog.Z, dialog.W};
                           minDistance = dialog.Min;
                           maxDistance = dialog.Max;
                           looped = FlagOf(dialog.Looped);
                           specialVolume = FlagOf(dialog.SpecialVolume);
                       });
}

void krEditCreateSound::OnCopied()
{
    sound = nullptr;
}

void krEditCreateSound::OnSendOrientation(const krTriggerSendOrientationData& pose)
{
    // Only the position is taken; the sent orientation is dropped.
    position = pose.position;
}

void krEditCreateSound::RefreshTexts()
{
    textLines.SetLine(0, fileName);
    textLines.SetLine(1, FlagLine(u"Spatial = %s", spatial));
    textLines.SetLine(2, FlagLine(u"Looped = %s", looped));
}

void krEditDestroySound::DeclareMessages(krMessageDeclarer<krEditDestroySound>& messages)
{
    DeclareNodeMessages(messages);
}

// No RefreshTexts override, so its single line stays empty.
krEditDestroySound::krEditDestroySound() : krEditWorldNode(1)
{
    title = krString(u"Destroy Sound");
    Refresh();
}

void krEditPlayMusic::DeclareMessages(krMessageDeclarer<krEditPlayMusic>& messages)
{
    DeclareNodeMessages(messages);
}

krEditPlayMusic::krEditPlayMusic() : krEditWorldNode(1)
{
    Refresh();
}

bool krEditPlayMusic::ShowSettings(ui::WindowId /*parent*/)
{
    krPlayMusicDialog dialog;
    dialog.Music = musicName.ToUtf8();
    // The stored float becomes a clamped whole percent for the slider.
    dialog.Volume = VolumeSliderPosition(volume);
    dialog.ImmediateStop = CheckOf(immediateStop);
    return RunSettings(dialog,
                       [&]
                       {
                           musicName = krString::FromUtf8(dialog.Music.c_str());
                           // Example: a slider left at 25 stores 0.25.
                           volume = VolumeOfSliderPosition(dialog.Volume);
                           immediateStop = FlagOf(dialog.ImmediateStop);
                       });
}

void krEditPlayMusic::OnCopied()
{
    music = nullptr;
}

void krEditPlayMusic::RefreshTexts()
{
    textLines.SetLine(0, musicName);
}
