/*
 * Returns the password used to read the packed data: the DataPassword variable's text as UTF-8
 * when it is set, otherwise the built-in one.
 */
#include "engine/core/io/krZipFileSystemPassword.h"

#include "engine/core/config/krVariables.h"

std::string_view krGetDefaultDataPassword()
{
    return "Q7mR2vK9xT4pL8wZ";
}

std::string krGetDataPassword()
{
    const krProperty& variable = krVariables.Get(u"DataPassword");
    if (variable.IsPresent()) return variable.GetValue().ToUtf8();
    return std::string(krGetDefaultDataPassword());
}
