#pragma once
// Lets the world make the lighting and environment renderers, foliage,
// effects and the light plug-ins of world objects.
void RegisterFxWorldMakers();
