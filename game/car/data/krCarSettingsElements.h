#pragma once
// The elements of the car settings files, one table per part of the record
// (general, wheels, damage, cameras), and the start-element handler that
// dispatches over them by name.
#include "game/car/data/krCarAttributes.h"
#include "game/car/data/krCarSettings.h"

#include <span>
#include <vector>

struct krCarElement
{
    const char* name;
    void (*read)(krCarSettings& settings, krCarXml::Attributes attributes);
};

std::span<const krCarElement> CarGeneralElements();
std::span<const krCarElement> CarWheelElements();
std::span<const krCarElement> CarDamageElements();
std::span<const krCarElement> CarCameraElements();

// Acts on the element whose name (any case) one of the tables has; ignores others.
void ReadCarSettingsElement(krCarSettings& settings, const char* name, krCarXml::Attributes attributes);

// The record a refining element acts on: the last of its list; null, with one
// console line, when the list is still empty.
void TellNothingToRefine(const krCarSettings& settings, const char* element, const char* parent);
template <class Record>
Record* LastToRefine(krCarSettings& settings, std::vector<Record>& list, const char* element,
                     const char* parent)
{
    if (!list.empty()) return &list.back();
    TellNothingToRefine(settings, element, parent);
    return nullptr;
}
