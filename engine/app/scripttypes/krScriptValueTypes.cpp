/*
 * Registers the engine's script value types on one host, calling each type's registration function
 * once, in a fixed order.
 */
#include "engine/app/lua/krScriptRegistrars.h"

#include "engine/app/scripttypes/krMenuItemScriptType.h"
#include "engine/app/scripttypes/krScriptColorType.h"
#include "engine/app/scripttypes/krScriptFileType.h"
#include "engine/app/scripttypes/krScriptMenuTemplateType.h"
#include "engine/app/scripttypes/krScriptTextureType.h"
#include "engine/app/scripttypes/krScriptVectorType.h"

void RegisterScriptValueTypes(krLuaHost& host)
{
    RegisterVectorType(host);
    RegisterColorType(host);
    RegisterTextureType(host);
    RegisterMenuItemType(host);
    RegisterMenuTemplateType(host);
    RegisterFileType(host);
}
