#pragma once
// The elements of the car settings files, one table per section of the record
// (general, wheels, damage, cameras, sounds and skins), and the start-element
// handler that dispatches over them by name.
#include "game/cardata/krCarAttributes.h"
#include "game/cardata/krCarSettings.h"
#include "game/cardata/krCarSharedElements.h"

#include <span>

using krCarElement = krCarElementOf<krCarSettings>;

std::span<const krCarElement> CarGeneralElements();
std::span<const krCarElement> CarWheelElements();
std::span<const krCarElement> CarDamageElements();
std::span<const krCarElement> CarCameraElements();
std::span<const krCarElement> CarSoundAndSkinElements();

// Acts on the element whose name (any case) one of the tables has; ignores others.
void ReadCarSettingsElement(krCarSettings& settings, const char* name, krCarXml::Attributes attributes);
