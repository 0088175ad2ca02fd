#pragma once
// Lets the world make the lighting and environment renderers, foliage and
// effects.
void RegisterFxWorldMakers();
