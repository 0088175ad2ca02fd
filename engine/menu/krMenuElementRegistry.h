#pragma once
// The element classes a menu file may name at top level or as a container's
// child, by class id: krPanel, krTextButton, krImageButton, krDialog,
// krListBox, krSlider, krMultiList, krScrollBar and krOffset. The registry is
// filled before its first use, so a file read before any menu exists still
// makes its objects. Main thread only.
#include "engine/core/config/krPropertyTable.h"

#include <cstdint>
#include <memory>

class krGameMenuItem;

class krMenuElementFactory
{
public:
    virtual ~krMenuElementFactory() = default;
    virtual int32_t GetClassId() const = 0;
    virtual std::unique_ptr<krGameMenuItem> Create() const = 0;
};

// A new object of the named class, its template properties the table (not
// owned) or, without one, a new empty table it owns; null for a name that is
// no element class.
std::unique_ptr<krGameMenuItem> CreateMenuElement(const char* className, krPropertyTable* properties);
// Whether the name is an element class.
bool IsMenuElementClass(const char* className);
