// Operations whose device objects this device does not make yet: queries,
// the cursor and the statistics. Until then they make nothing, answer null,
// and do nothing.
#include "engine/video/d3d9/D3D9Video.h"
#include "engine/video/shaders/krShaderInstance.h"

void D3D9Video::CreateQuery(krOcclusionQuery*) {}
void D3D9Video::ReleaseQuery(krOcclusionQuery*) {}
void D3D9Video::BeginQuery(krOcclusionQuery*, int32_t) {}
void D3D9Video::EndQuery(krOcclusionQuery*, int32_t) {}
void D3D9Video::PollQueries(bool) {}

void D3D9Video::PrintResourceStats(int32_t)
{
    PrintLoadedShaders();
}
void D3D9Video::ShowCursor(bool) {}
void D3D9Video::SetCursorPosition(const int32_t[2]) {}
void D3D9Video::SetCursorImage(krTexture*) {}
