/*
 * The table is created on the first call and shared by every caller.
 */
#include "engine/menu/krFadeReferences.h"

krMenuReferenceTable<krFadeReference>& FadeReferences()
{
    static krMenuReferenceTable<krFadeReference> references;
    return references;
}
