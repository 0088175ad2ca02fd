/*
 * Registers the script value types on one host by calling each type's own registration function in
 * turn, vector first and file last.
 */
#include "engine/app/krScriptValueTypes.h"

#include "engine/app/krMenuItemScriptType.h"
#include "engine/app/krScriptColorType.h"
#include "engine/app/krScriptFileType.h"
#include "engine/app/krScriptHudType.h"
#include "engine/app/krScriptMenuTemplateType.h"
#include "engine/app/krScriptTextureType.h"
#include "engine/app/krScriptVectorType.h"

void RegisterScriptValueTypes(krLuaHost& host)
{
    RegisterVectorType(host);
    RegisterColorType(host);
    RegisterTextureType(host);
    RegisterHudType(host);
    RegisterMenuItemType(host);
    RegisterMenuTemplateType(host);
    RegisterFileType(host);
}
