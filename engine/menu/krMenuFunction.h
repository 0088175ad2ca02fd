#pragma once
// The base of every menu function, the object behind an item's events. The
// menu system holds one object of each class, its prototype, which serves
// every link of every menu that names the class: what a use needs arrives in
// the message (the link's attributes and the item), and what must outlive a
// message lives in program-wide tables kept by name. A menu function is kind
// of its own class only; the base has no name and no id of its own. Main
// thread only.
#include "engine/core/base/krClass.h"

class krMenuFunction : public krMessageReceiver
{
public:
    krMenuFunction(const krMenuFunction&) = delete;
    krMenuFunction& operator=(const krMenuFunction&) = delete;

protected:
    krMenuFunction() = default;
};

// Names a menu file may give that have a name and an id and nothing else:
// links naming them find no function.
struct krLoadScriptFunc
{
    KR_CLASS_IDENTITY(krLoadScriptFunc)
};
struct krTextHelper
{
    KR_CLASS_IDENTITY(krTextHelper)
};
struct krVarListUpdater
{
    KR_CLASS_IDENTITY(krVarListUpdater)
};
struct krRotatingFunc
{
    KR_CLASS_IDENTITY(krRotatingFunc)
};
