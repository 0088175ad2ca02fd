#pragma once
// Lets the world make the shared render matrices, the alpha lighting and the
// real-time reflection.
void RegisterEnvironmentRendererMakers();
