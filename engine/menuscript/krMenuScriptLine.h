#pragma once
// The script lines of menu functions: a menu file's "Command" used as a
// printf-style format whose values are the item's name, a frame time or a
// value. Only conversions that fit the value in their place take it ("%s" and
// "%ls" a name, "%f", "%g", "%e" and "%a" a number); any other conversion, one
// with no value left and "%n" are written as they stand, and the first such
// line of each command is reported once on the console. A name is written as
// the body of a quoted script string (backslash, quotes, ']' and control
// characters escaped), so no name can end the literal it stands in. Lines are
// never cut.
#include "engine/core/base/krString.h"

#include <initializer_list>

class krMenuLineValue
{
public:
    // A name, escaped as it is written.
    krMenuLineValue(const krString& name) : name_(&name) {}
    krMenuLineValue(double number) : number_(number) {}

    const krString* GetName() const { return name_; }
    double GetNumber() const { return number_; }

private:
    const krString* name_ = nullptr;
    double number_ = 0.0;
};

krString FillMenuLine(const krString& command, std::initializer_list<krMenuLineValue> values);

// The text as the body of a quoted script string.
krString EscapeMenuLineName(const krString& name);
