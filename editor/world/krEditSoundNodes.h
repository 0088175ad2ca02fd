#pragma once
// The sound and music nodes. Creating a sound shows its name, "Spatial = %s"
// and "Looped = %s", keeps its one target in a slot (a second target waits
// until the first link is removed) and takes its position, w included, from
// the editor's camera. Destroying sounds shows one empty line and has no
// settings. Playing music shows the music's name; its dialog shows the
// volume on a slider of whole percents.
#include "editor/world/krEditWorldNode.h"
#include "game/missions/actions/krCreateSound.h"
#include "game/missions/actions/krDestroySound.h"
#include "game/missions/actions/krPlayMusic.h"
#include "game/missions/krTriggerMessages.h"

#include <cstdint>

// The slider's position for a volume: the nearest whole percent, so that a
// dialog closed untouched keeps every k / 100; within 0..100, no number as 0.
int32_t VolumeSliderPosition(float volume);
// The volume a slider position stands for.
float VolumeOfSliderPosition(int32_t position);

class krEditCreateSound : public krEditWorldNode<krCreateSound>
{
    KR_EDIT_TRIGGER(krEditCreateSound, krCreateSound)
public:
    static void DeclareMessages(krMessageDeclarer<krEditCreateSound>& messages);

    krEditCreateSound();
    krEditCreateSound(const krEditCreateSound& source) = default;

    bool ShowSettings(ui::WindowId parent) override;
    // The sound it plays is the running mission's.
    void OnCopied() override;
    // The camera's position, as sent; the orientation is not kept.
    virtual void OnSendOrientation(const krTriggerSendOrientationData& pose);

private:
    void RefreshTexts() override;
};

class krEditDestroySound : public krEditWorldNode<krDestroySound>
{
    KR_EDIT_TRIGGER(krEditDestroySound, krDestroySound)
public:
    static void DeclareMessages(krMessageDeclarer<krEditDestroySound>& messages);

    krEditDestroySound();
    krEditDestroySound(const krEditDestroySound& source) = default;
};

class krEditPlayMusic : public krEditWorldNode<krPlayMusic>
{
    KR_EDIT_TRIGGER(krEditPlayMusic, krPlayMusic)
public:
    static void DeclareMessages(krMessageDeclarer<krEditPlayMusic>& messages);

    krEditPlayMusic();
    krEditPlayMusic(const krEditPlayMusic& source) = default;

    bool ShowSettings(ui::WindowId parent) override;
    // The track it plays is the running mission's.
    void OnCopied() override;

private:
    void RefreshTexts() override;
};
