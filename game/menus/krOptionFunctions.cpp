#include "game/menus/krOptionFunctions.h"

void krShadowQuality::OnMenuEnabled(krMenuEnabledData*) {}
void krMotionBlur::OnMenuEnabled(krMenuEnabledData*) {}
void krCarLighting::OnMenuEnabled(krMenuEnabledData*) {}
void krPostFX::OnMenuEnabled(krMenuEnabledData*) {}
void krFSAA::OnMenuEnabled(krMenuEnabledData*) {}
void krRefFSAA::OnMenuEnabled(krMenuEnabledData*) {}
void krSpecialFX::OnMenuEnabled(krMenuEnabledData*) {}
void krCarDecals::OnMenuEnabled(krMenuEnabledData*) {}
void krReflectionQuality::OnMenuEnabled(krMenuEnabledData*) {}
void krLightingQuality::OnMenuEnabled(krMenuEnabledData*) {}

bool krReflectionQuality::OnPropertyChanged(const krString&, const krString&)
{
    return true;
}

bool krLightingQuality::OnPropertyChanged(const krString&, const krString&)
{
    return true;
}

bool krTextureQuality::OnPropertyChanged(const krString&, const krString&)
{
    return true;
}

bool krBrightness::OnPropertyChanged(const krString&, const krString&)
{
    return true;
}

bool krContrast::OnPropertyChanged(const krString&, const krString&)
{
    return true;
}

bool krGamma::OnPropertyChanged(const krString&, const krString&)
{
    return true;
}

bool krFXVolume::OnPropertyChanged(const krString&, const krString&)
{
    return true;
}

bool krMusicVolume::OnPropertyChanged(const krString&, const krString&)
{
    return true;
}

bool krMusicPreference::OnPropertyChanged(const krString&, const krString&)
{
    return true;
}

void krSavePhoto::OnMenuItemSelectionChanged(krMenuItemSelectionChangedData* record)
{
    krConfigFunc::OnMenuItemSelectionChanged(record);
}

void krLanguageFunc::OnMenuClicked(krMenuCallData*) {}
void krLanguageFunc::OnMenuItemUpdateItems(krMenuItemUpdateItemsData*) {}
void krLanguageFunc::OnMenuImage(krMenuImageData*) {}

bool krLanguageFunc::OnPropertyChanged(const krString&, const krString&)
{
    return true;
}
