#pragma once
// Name and value pairs as the menu reader hands them to ReadProperty, ending
// with a null name.
#include <initializer_list>
#include <vector>

class MenuAttributes
{
public:
    MenuAttributes(std::initializer_list<const char*> pairs) : list_(pairs) { list_.push_back(nullptr); }
    const char** Get() { return list_.data(); }

private:
    std::vector<const char*> list_;
};
