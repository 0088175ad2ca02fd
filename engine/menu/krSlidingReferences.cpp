/*
 * Gives every caller the same table of sliding references, made on first use.
 */
#include "engine/menu/krSlidingReferences.h"

krMenuReferenceTable<krSlidingReference>& SlidingReferences()
{
    static krMenuReferenceTable<krSlidingReference> references;
    return references;
}
