// Stand-in for the menu-function registry and item texts until the menu system
// is built. Delete when the menu system's own registry lands.
#include "engine/menu/krMenuFunc.h"

#include "engine/core/base/krClass.h"
#include "engine/menu/krMenuFuncMessages.h"

#include <iterator>
#include <map>

namespace
{

// This is the class-id table of prototypes, where a later registration of the same id replaces the
// earlier one.
std::map<int32_t, krMessageReceiver*>& Prototypes()
{
    static auto& prototypes = *new std::map<int32_t, krMessageReceiver*>;
    return prototypes;
}

// This name-hash table allows several receivers per hash, and the most recently added one serves
// lookups.
std::multimap<int32_t, krMessageReceiver*>& NamedFuncs()
{
    static auto& named = *new std::multimap<int32_t, krMessageReceiver*>;
    return named;
}

int32_t NameHash(const krString& name)
{
    return ComputeClassId(name.ToUtf8());
}

} // namespace

void RegisterMenuFunc(krMessageReceiver* prototype)
{
    if (prototype != nullptr) Prototypes()[prototype->GetClassId()] = prototype;
}

void UnregisterMenuFunc(krMessageReceiver* prototype)
{
    if (prototype == nullptr) return;
    const auto found = Prototypes().find(prototype->GetClassId());
    if (found != Prototypes().end() && found->second == prototype) Prototypes().erase(found);
}

krMessageReceiver* FindMenuFunc(int32_t classId)
{
    const auto [first, last] = NamedFuncs().equal_range(classId);
    // Named registrations shadow prototypes. Because a multimap keeps equal keys in insertion
    // order, the entry before last is the latest one under the id. The prototype table is tried
    // only when no named entry exists.
    if (first != last) return std::prev(last)->second;
    const auto found = Prototypes().find(classId);
    return found == Prototypes().end() ? nullptr : found->second;
}

void RegisterMenuFuncByName(krMessageReceiver* receiver, const krString& name)
{
    if (receiver != nullptr) NamedFuncs().emplace(NameHash(name), receiver);
}

void UnregisterMenuFuncByName(const krString& name)
{
    // Erases every receiver registered under the name, not only the latest one.
    NamedFuncs().erase(NameHash(name));
}

krMessageReceiver* FindMenuFuncByName(const krString& name)
{
    return FindMenuFunc(NameHash(name));
}

// Passes the item's text through each function in turn, with each one seeing what the previous one
// left. The final text is then written back to the item.
void RefreshMenuItemText(krGameMenuItem& item)
{
    krMenuTextData text;
    text.text = item.text;
    // By index: a function may change the item's list.
    for (size_t i = 0; i < item.functions.size(); ++i)
        krSendMessage<krMenuText>(*item.functions[i], text);
    item.text = text.text;
}
