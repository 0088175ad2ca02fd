#pragma once
// The option menu functions of the video, effect and sound settings, each a
// krConfigFunc bound to the variable its items name. A listener option also
// follows its configuration variable (krPropertyListener, attached when the
// options are loaded) and applies each value to the device it sets; an option
// with its own krMenuEnabled answer tells which entries the device allows.
#include "engine/core/config/krProperty.h"
#include "game/menus/krConfigFunc.h"

// An option whose own map holds krMenuEnabled.
#define KR_ENABLED_OPTION_BODY(Name)                                                                         \
    KR_CLASS(Name, krConfigFunc)                                                                             \
public:                                                                                                      \
    static void DeclareMessages(krMessageDeclarer<Name>& messages)                                           \
    {                                                                                                        \
        messages.Handle<krMenuEnabled, &Name::OnMenuEnabled>();                                              \
    }                                                                                                        \
    virtual void OnMenuEnabled(krMenuEnabledData& record);

// An option that follows its variable and handles nothing of its own.
#define KR_LISTENING_OPTION(Name)                                                                            \
    class Name : public krConfigFunc, public krPropertyListener                                              \
    {                                                                                                        \
        KR_CLASS(Name, krConfigFunc)                                                                         \
    public:                                                                                                  \
        bool OnPropertyChanged(const krString& name, const krString& value) override;                        \
    };

// Entries the video device's shader model and the lighting allow.
class krShadowQuality : public krConfigFunc
{
    KR_ENABLED_OPTION_BODY(krShadowQuality)
};
class krMotionBlur : public krConfigFunc
{
    KR_ENABLED_OPTION_BODY(krMotionBlur)
};
class krCarLighting : public krConfigFunc
{
    KR_ENABLED_OPTION_BODY(krCarLighting)
};
class krPostFX : public krConfigFunc
{
    KR_ENABLED_OPTION_BODY(krPostFX)
};
// These answer nothing of their own: the item keeps the menu system's answer.
class krFSAA : public krConfigFunc
{
    KR_ENABLED_OPTION_BODY(krFSAA)
};
class krRefFSAA : public krConfigFunc
{
    KR_ENABLED_OPTION_BODY(krRefFSAA)
};
class krSpecialFX : public krConfigFunc
{
    KR_ENABLED_OPTION_BODY(krSpecialFX)
};
class krCarDecals : public krConfigFunc
{
    KR_ENABLED_OPTION_BODY(krCarDecals)
};

// Listens to "ReflectionQuality" and leaves the value as it is.
class krReflectionQuality : public krConfigFunc, public krPropertyListener
{
    KR_ENABLED_OPTION_BODY(krReflectionQuality)
    bool OnPropertyChanged(const krString& name, const krString& value) override;
};
// "LightingQuality": the deferred lighting needs floating-point render targets.
class krLightingQuality : public krConfigFunc, public krPropertyListener
{
    KR_ENABLED_OPTION_BODY(krLightingQuality)
    bool OnPropertyChanged(const krString& name, const krString& value) override;
};

KR_LISTENING_OPTION(krTextureQuality)
KR_LISTENING_OPTION(krBrightness)
KR_LISTENING_OPTION(krContrast)
KR_LISTENING_OPTION(krGamma)
KR_LISTENING_OPTION(krFXVolume)
KR_LISTENING_OPTION(krMusicVolume)

#undef KR_ENABLED_OPTION_BODY
#undef KR_LISTENING_OPTION

class krPixelDoubling : public krConfigFunc
{
    KR_CLASS(krPixelDoubling, krConfigFunc)
};

// Where the music comes from ("Game", "User" or a folder): only stored; the
// music nodes read it when they fill their track list.
class krMusicPreference : public krConfigFunc
{
    KR_CLASS(krMusicPreference, krConfigFunc)
};

// Chooses how screenshots are saved; a choice is stored as krConfigFunc's.
class krSavePhoto : public krConfigFunc
{
    KR_CLASS(krSavePhoto, krConfigFunc)
public:
    static void DeclareMessages(krMessageDeclarer<krSavePhoto>& messages)
    {
        messages.Handle<krMenuItemSelectionChanged, &krSavePhoto::OnMenuItemSelectionChanged>();
    }
    void OnMenuItemSelectionChanged(krMenuItemSelectionChangedData& record) override;
};
