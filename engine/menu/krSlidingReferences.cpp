#include "engine/menu/krSlidingReferences.h"

krMenuReferenceTable<krSlidingReference>& SlidingReferences()
{
    static krMenuReferenceTable<krSlidingReference> references;
    return references;
}

void SetSlidingIndexByName(const krString& name, int32_t index)
{
    SlidingReferences().SetIndex(name, index);
}

void ClearSlidingReferenceByName(const krString& name)
{
    SlidingReferences().Clear(name);
}
