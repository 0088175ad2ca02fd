#pragma once
// The base of every menu element: an internal name under which scripts find
// it, the menu functions read from its element in a menu file (conditions,
// actions on activation and deactivation, per-frame functions, a render set-up
// and a value function), its two sounds and the handlers that pass six menu
// messages on to those functions. It draws nothing and takes no input itself.
// Whoever keeps an item past the call that handed it out keeps its weak handle
// (krWeakHandle.h) or its internal name, never the pointer. Main thread only.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krWeakHandle.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/menu/krMenuFuncMessages.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class krGameMenuItem;
class krMenuReader;

// Items owned by the list, in order.
using krMenuItemList = std::vector<std::unique_ptr<krGameMenuItem>>;

struct krMenuRect
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    // Widened to cover `other` too.
    void Cover(const krMenuRect& other)
    {
        left = std::min(left, other.left);
        top = std::min(top, other.top);
        right = std::max(right, other.right);
        bottom = std::max(bottom, other.bottom);
    }
};

// One function attached to an item: the object itself when known, otherwise
// the key it is registered under (the hash of the element's "Func"), and the
// element's other attributes, with the item's template properties as parent.
struct krMenuFuncEntry
{
    krMessageReceiver* function = nullptr; // not owned
    uint32_t classId = 0;
    krPropertyTable properties;

    // What serves the entry now; null when nothing does. The registry's answer
    // for the key is kept until the registry or the key changes.
    krMessageReceiver* Resolve() const;

    mutable krMessageReceiver* found = nullptr;
    mutable uint32_t foundForClassId = 0;
    mutable uint32_t foundInGeneration = 0;
};
using krMenuFuncList = std::vector<krMenuFuncEntry>;

class krGameMenuItem : public krMessageReceiver, public krWeakTarget<krGameMenuItem>
{
    KR_CLASS(krGameMenuItem, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krGameMenuItem>& messages)
    {
        messages.Handle<krMenuActivate, &krGameMenuItem::OnActivate>();
        messages.Handle<krMenuDeactivate, &krGameMenuItem::OnDeactivate>();
        messages.Handle<krMenuEnabled, &krGameMenuItem::OnEnabled>();
        messages.Handle<krGameMenuUpdate, &krGameMenuItem::OnUpdate>();
        messages.Handle<krMenuBeginRender, &krGameMenuItem::OnBeginRender>();
        messages.Handle<krMenuEndRender, &krGameMenuItem::OnEndRender>();
    }

    krGameMenuItem() = default;
    // Deletes the template properties it owns and leaves the internal-name map.
    ~krGameMenuItem() override;
    krGameMenuItem(const krGameMenuItem&) = delete;
    krGameMenuItem& operator=(const krGameMenuItem&) = delete;

    // Sends krMenuItemInit to every Activate and Deactivate function; the
    // loader calls it when the item's element ends.
    virtual void InitFunctions();
    // Send krMenuActivate or krMenuDeactivate to the item itself, so overrides
    // see them. stack is passed on untouched.
    virtual void Activate(krMenuElementStack* stack);
    virtual void Deactivate(krMenuElementStack* stack);
    // {left, top, right, bottom}; the base has no area.
    virtual krMenuRect GetRect(int32_t mode) const;
    // Edge-triggered: an active item ignores a second activation. Runs the
    // functions in order, with the item in the record whoever sent it, then
    // plays the sound (PlayMenuSound).
    virtual void OnActivate(krMenuCallData& record);
    virtual void OnDeactivate(krMenuCallData& record);
    // A short-circuit AND of the conditions; a condition whose properties hold
    // "Not" = 1 counts inverted. No conditions: enabled.
    virtual void OnEnabled(krMenuEnabledData& record);
    virtual void OnUpdate(krGameMenuUpdateData& record);
    virtual void OnBeginRender(krMenuRenderBracketData& record);
    virtual void OnEndRender(krMenuRenderBracketData& record);
    // One child element of the item's element; attributes are UTF-8 name and
    // value pairs ending with a null name. False for a name the item does not
    // know.
    virtual bool ReadProperty(krMenuReader* reader, const char* name, const char** attributes);
    virtual int32_t EndElement(krMenuReader* reader, const char* name);

    bool IsEnabled();
    bool IsSelectable();
    void SendBeginRender();
    void SendEndRender();

    // Gives the item its internal name: the old name leaves the internal-name map
    // when it still names this item, a non-empty new one is filed there (taking
    // the name from any other item).
    void RegisterIntName(const krString& name);
    static void RegisterIntName(krGameMenuItem* item, const krString& name) { item->RegisterIntName(name); }
    const krString& GetIntName() const { return intName_; }
    // Compared without regard to case; null when no item has the name.
    static krGameMenuItem* FindByIntName(const krString& name);

    // Set by the loader before the item's element is read: the parent of every
    // property table the item reads. Owned when ownsTemplateProps is set.
    void SetTemplateProps(krPropertyTable* properties, bool owned);
    const krPropertyTable* GetTemplateProps() const { return templateProps_; }
    krPropertyTable* GetTemplateProps() { return templateProps_; }

    krMenuFuncList enabledFuncs;
    // While set, the widgets' pointer input skips a disabled item altogether.
    bool total = true;
    krMenuFuncList activateFuncs;
    krMenuFuncList deactivateFuncs;
    krMenuFuncList updateFuncs;
    krMenuFuncEntry renderSetupFunc;
    krString activateSound;
    krString deactivateSound;
    // Its properties are the item's own; a slider asks it for its value.
    krMenuFuncEntry refFunc;
    bool active = false;
    // A panel passes its deactivation only to children that have it set.
    bool deactivateWithParent = true;

    // What the widgets keep until they are built: attributes, the item tree,
    // position and text, and the functions the console's items answer through.
    krPropertyTable attributes;
    krGameMenuItem* parent = nullptr;
    krMenuItemList children;
    float x = 0.0f;
    float y = 0.0f;
    krString text;
    std::vector<krMessageReceiver*> functions;

protected:
    // Makes the template properties the table's parent.
    void AdoptTemplateProps(krPropertyTable& properties) const;
    // "Activate", "Deactivate" and the click lists: each "Func" gets the
    // attributes read up to it; "Sound" goes to sound, when given, wherever it stands.
    void ReadActions(const char** attributes, krMenuFuncList& list, krString* sound);
    // The record shares the entry's properties; false when nothing serves it.
    template <class M> bool SendToEntry(const krMenuFuncEntry& entry, typename M::Payload& record);
    // krMenuItemInit with a copy of its properties to each function of the list.
    void SendItemInit(const krMenuFuncList& list);

private:
    // "Enabled" and "Update": the attributes after "Func" count too.
    krMenuFuncEntry& ReadCondition(const char** attributes, krMenuFuncList& list);
    // A record of its own with this item, sent through the item's own map.
    template <class M> typename M::Payload SendToSelf();
    template <class M> void SendCallToSelf(krMenuElementStack* stack);

    krString intName_;
    krPropertyTable* templateProps_ = nullptr;
    bool ownsTemplateProps_ = false;
};

template <class M> bool krGameMenuItem::SendToEntry(const krMenuFuncEntry& entry, typename M::Payload& record)
{
    krMessageReceiver* function = entry.Resolve();
    if (function == nullptr) return false;
    record.properties = entry.properties;
    krSendMessage<M>(*function, record);
    return true;
}

// Plays the named sound once at the volume of the engine's group (which the
// effects volume option sets); an empty name plays nothing.
void PlayMenuSound(const krString& sound);

// The key a "Func" attribute names its function by.
uint32_t MenuAttributeHash(const char* value);
// A number attribute: its leading decimal text, 0 when it has none.
float MenuAttributeFloat(const char* value);
// The same as a whole number, limited to +/-2e9; 0 for no number.
int32_t MenuAttributeInt(const char* value);
// A UTF-8 attribute into the table, without the force flag.
void SetMenuAttribute(krPropertyTable& table, const char* name, const char* value);

// Appends the item to the list and makes owner its parent; returns the item.
krGameMenuItem* AppendMenuItem(krMenuItemList& list, krGameMenuItem* owner,
                               std::unique_ptr<krGameMenuItem> item);
