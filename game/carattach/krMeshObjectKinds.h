#pragma once
// The kinds that mesh nodes, light records and light models name, and the
// emitter kinds that effect files name, put into their tables once at start-up
// before any level, car or effect is loaded. A kind whose name is in its table
// already keeps the entry it has; the factories live until the program ends.
void RegisterMeshObjectKinds();
