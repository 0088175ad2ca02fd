#pragma once
// The base of every menu item: internal name, attributes, place in the item
// tree, position and text. Whoever keeps an item past the call that handed it
// out keeps its weak handle (krWeakHandle.h) or its internal name, never the
// pointer. Main thread only.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krWeakHandle.h"
#include "engine/core/config/krPropertyTable.h"

#include <map>
#include <memory>
#include <vector>

class krGameMenuItem;

// Items owned by the list, in order.
using krMenuItemList = std::vector<std::unique_ptr<krGameMenuItem>>;

class krGameMenuItem : public krMessageReceiver, public krWeakTarget<krGameMenuItem>
{
    KR_CLASS(krGameMenuItem, krMessageReceiver)
public:
    krGameMenuItem() = default;
    // Leaves menuItemsByIntName.
    ~krGameMenuItem() override;

    // Gives the item its internal name: the old name leaves menuItemsByIntName,
    // a non-empty new one is filed there (taking the name from any other item).
    static void RegisterIntName(krGameMenuItem* item, const krString& name);
    const krString& GetIntName() const { return intName_; }

    krPropertyTable attributes;
    krGameMenuItem* parent = nullptr;
    krMenuItemList children;
    float x = 0.0f;
    float y = 0.0f;
    krString text;
    // The menu functions attached to the item, in attachment order; not owned.
    std::vector<krMessageReceiver*> functions;

private:
    krString intName_;
};

// Items by internal name, compared without regard to case.
using krMenuItemMap = std::map<krString, krGameMenuItem*, krStringLess>;
extern krMenuItemMap& menuItemsByIntName;

// Appends the item to the list and makes owner its parent; returns the item.
krGameMenuItem* AppendMenuItem(krMenuItemList& list, krGameMenuItem* owner,
                               std::unique_ptr<krGameMenuItem> item);
