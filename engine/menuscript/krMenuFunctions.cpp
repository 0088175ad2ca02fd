/*
 * Creates one prototype of each menu-function class that menu files can name, then registers the
 * menu script commands with a host. The rows of kMenuFunctionRows fix both the order in which
 * prototypes are made and registered and the names in kMenuFunctionPrototypeOrder. Prototypes are
 * built only on the first call; later calls only register script commands.
 */
#include "engine/menuscript/krMenuFunctions.h"

#include "engine/menu/krActivationFuncs.h"
#include "engine/menu/krClickFuncs.h"
#include "engine/menu/krCursorPos.h"
#include "engine/menu/krDialogFunc.h"
#include "engine/menu/krFadeFunc.h"
#include "engine/menu/krListUpdater.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/menu/krMenuLinkFuncs.h"
#include "engine/menu/krRandomText.h"
#include "engine/menu/krScalingFunc.h"
#include "engine/menu/krSlidingFunc.h"
#include "engine/menu/krTextKey.h"
#include "engine/menu/krWebLink.h"
#include "engine/menuscript/krLuaFunc.h"
#include "engine/menuscript/krMenuScriptFunctions.h"
#include "engine/menuscript/krRunCommandFunc.h"

#include <memory>
#include <vector>

namespace
{

using krMenuFunctionMaker = std::unique_ptr<krMenuFunction> (*)();

template <class Function> std::unique_ptr<krMenuFunction> MakeMenuFunction()
{
    return std::make_unique<Function>();
}

struct krMenuFunctionRow
{
    std::string_view name;
    // Null for a class not built yet: links naming it find nothing.
    krMenuFunctionMaker make;
};

// Each name is the class that menu links name, paired with a maker for that class. Row order is
// creation and registration order.
constexpr krMenuFunctionRow kMenuFunctionRows[] = {
    {"krPushLinkFunc", &MakeMenuFunction<krPushLinkFunc>},
    {"krPopLinkFunc", &MakeMenuFunction<krPopLinkFunc>},
    {"krDialogFunc", &MakeMenuFunction<krDialogFunc>},
    {"krCursorPos", &MakeMenuFunction<krCursorPos>},
    {"krTextKey", &MakeMenuFunction<krTextKey>},
    {"krWebLink", &MakeMenuFunction<krWebLink>},
    {"krActivateFunc", &MakeMenuFunction<krActivateFunc>},
    {"krDeactivateFunc", &MakeMenuFunction<krDeactivateFunc>},
    {"krListUpdater", &MakeMenuFunction<krListUpdater>},
    {"krSlidingFunc", &MakeMenuFunction<krSlidingFunc>},
    {"krFadeFunc", &MakeMenuFunction<krFadeFunc>},
    {"krSelectPopLinkFunc", &MakeMenuFunction<krSelectPopLinkFunc>},
    {"krClearStackFunc", &MakeMenuFunction<krClearStackFunc>},
    {"krStackSwapFunc", &MakeMenuFunction<krStackSwapFunc>},
    {"krRunCommandFunc", &MakeMenuFunction<krRunCommandFunc>},
    {"krLuaFunc", &MakeMenuFunction<krLuaFunc>},
    {"krRandomText", &MakeMenuFunction<krRandomText>},
    {"krScalingFunc", &MakeMenuFunction<krScalingFunc>},
    {"krAutoClick", &MakeMenuFunction<krAutoClick>},
    {"krPanelClick", &MakeMenuFunction<krPanelClick>},
};

// Made once; never destroyed, so that items torn down at exit still reach them.
void MakeMenuFunctionPrototypes()
{
    static auto& prototypes = *new std::vector<std::unique_ptr<krMenuFunction>>;
    // A filled vector means an earlier call already registered every prototype, so repeat calls
    // register nothing twice.
    if (!prototypes.empty()) return;
    for (const krMenuFunctionRow& row : kMenuFunctionRows)
        if (row.make != nullptr)
        {
            // The vector takes ownership before RegisterMenuFunc gets the raw pointer. Because the
            // vector is never freed, that pointer stays valid to exit.
            prototypes.push_back(row.make());
            RegisterMenuFunc(prototypes.back().get());
        }
}

// Copies each row's name by index. The 20 here and in the header must equal the number of rows in
// kMenuFunctionRows.
constexpr std::array<std::string_view, 20> RowNames()
{
    std::array<std::string_view, 20> names{};
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = kMenuFunctionRows[i].name;
    return names;
}

} // namespace

const std::array<std::string_view, 20> kMenuFunctionPrototypeOrder = RowNames();

void RegisterMenuFunctions(krLuaHost& host)
{
    // Prototypes come first. Script commands are then registered with every host passed in.
    MakeMenuFunctionPrototypes();
    RegisterMenuScriptCommands(host);
}
