/*
 * Maps class ids to factories that make menu elements, so a class name read from a menu file
 * becomes a new object. A lookup hashes the name with ComputeClassId and searches one map that is
 * built once from a fixed class list. Creation then gives the new object a template property
 * table, either borrowed from the caller or newly made and owned by the object.
 */
#include "engine/menu/krMenuElementRegistry.h"

#include "engine/core/base/krClassId.h"
#include "engine/menu/krDialog.h"
#include "engine/menu/krImageButton.h"
#include "engine/menu/krListBox.h"
#include "engine/menu/krMultiList.h"
#include "engine/menu/krOffset.h"
#include "engine/menu/krScrollBar.h"
#include "engine/menu/krSlider.h"
#include "engine/menu/krTextButton.h"

#include <cstring>
#include <map>

namespace
{

// There is one factory per listed class, and Create makes a new value-initialised T with
// make_unique.
template <class T> class krMenuElementFactoryOf : public krMenuElementFactory
{
public:
    int32_t GetClassId() const override { return T::ClassId; }
    std::unique_ptr<krGameMenuItem> Create() const override { return std::make_unique<T>(); }
};

using krMenuElementClassMap = std::map<int32_t, std::unique_ptr<krMenuElementFactory>>;

template <class... T> krMenuElementClassMap* MakeElementClassMap()
{
    auto* classes = new krMenuElementClassMap;
    // The first entry of an id stays.
    (classes->emplace(T::ClassId, std::make_unique<krMenuElementFactoryOf<T>>()), ...);
    return classes;
}

// Never destroyed, so items torn down at exit still find it.
const krMenuElementClassMap& ElementClassRegistry()
{
    // This list is the whole set of names a menu file may use as elements, so a new element class
    // has to be added here.
    static const auto& classes =
        *MakeElementClassMap<krPanel, krTextButton, krImageButton, krDialog, krListBox, krSlider, krMultiList,
                             krScrollBar, krOffset>();
    return classes;
}

const krMenuElementFactory* FindElementFactory(const char* className)
{
    // className must not be null, because strlen needs a terminated string. A name whose hash
    // matches no listed class finds nothing.
    const auto found = ElementClassRegistry().find(ComputeClassId(className, std::strlen(className)));
    return found == ElementClassRegistry().end() ? nullptr : found->second.get();
}

} // namespace

bool IsMenuElementClass(const char* className)
{
    return FindElementFactory(className) != nullptr;
}

std::unique_ptr<krGameMenuItem> CreateMenuElement(const char* className, krPropertyTable* properties)
{
    const krMenuElementFactory* factory = FindElementFactory(className);
    if (factory == nullptr) return nullptr;
    std::unique_ptr<krGameMenuItem> item = factory->Create();
    if (properties != nullptr)
        item->SetTemplateProps(properties, false);
    else
        item->SetTemplateProps(new krPropertyTable, true);
    return item;
}
