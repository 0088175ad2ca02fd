// Stand-in for the world nodes' name tables: see the header.
#include "editor/world/krWorldNodeNamesStandIn.h"

const std::vector<krString>& krHUDSlotNames()
{
    static const std::vector<krString> names{u"Space 1", u"Space 2", u"Map", u"Weapon", u"Arrow", u"Custom"};
    return names;
}

const std::vector<krString>& krHUDOperationNames()
{
    static const std::vector<krString> names{u"Increment", u"Decrement", u"Inc/Max", u"Inc/Max+1"};
    return names;
}
