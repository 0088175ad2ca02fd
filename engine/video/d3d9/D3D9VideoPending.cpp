// Operations whose device objects this device does not make yet: textures,
// surfaces, buffers, formats, queries, draws, the cursor and the statistics.
// Until then they make nothing, answer null or 0, and draw nothing.
#include "engine/video/d3d9/D3D9Video.h"

krTexture* D3D9Video::CreateTexture(const krTextureDesc*, uint32_t)
{
    return nullptr;
}

krTexture* D3D9Video::LoadTexture(const krString&)
{
    return nullptr;
}

void D3D9Video::UnloadTexture(D3D9TextureBase*) {}

krTexture* D3D9Video::CreateRenderTarget(const krTextureDesc*, int32_t, int32_t)
{
    return nullptr;
}

krVertexBuffer* D3D9Video::CreateVertexBuffer(int32_t, int32_t, bool, bool)
{
    return nullptr;
}

krIndexBuffer* D3D9Video::CreateIndexBuffer(int32_t, int32_t, bool, bool)
{
    return nullptr;
}

krVertexFormat* D3D9Video::CreateVertexFormat(const std::vector<krVertexElement>&)
{
    return nullptr;
}

krTexture* D3D9Video::CreateDepthStencil(const int32_t[2], int32_t, bool, krTexture*, int32_t, int32_t)
{
    return nullptr;
}

int32_t D3D9Video::CaptureRenderTarget(krTexture*, void*, int32_t)
{
    return 0;
}

void D3D9Video::CreateQuery(krOcclusionQuery*) {}
void D3D9Video::ReleaseQuery(krOcclusionQuery*) {}
void D3D9Video::BeginQuery(krOcclusionQuery*, int32_t) {}
void D3D9Video::EndQuery(krOcclusionQuery*, int32_t) {}
void D3D9Video::PollQueries(bool) {}

void D3D9Video::DrawIndexed(int32_t, krRange, int32_t) {}
void D3D9Video::DrawIndexedTriangles(int32_t, krShader*, const krMaterial*, const krDrawRange&) {}
void D3D9Video::DrawIndexedRange(krRange, krRange, int32_t) {}
void D3D9Video::DrawRange(krRange, int32_t) {}
void D3D9Video::DrawPoint(const krVertex&, const krColor&) {}
void D3D9Video::DrawLine(const krVertex&, const krVertex&, const krColor&) {}
void D3D9Video::DrawTriangle(const krVertex&, const krVertex&, const krVertex&, const krColor&) {}

void D3D9Video::PrintResourceStats(int32_t) {}
void D3D9Video::ShowCursor(bool) {}
void D3D9Video::SetCursorPosition(const int32_t[2]) {}
void D3D9Video::SetCursorImage(krTexture*) {}
void D3D9Video::CopySurface(krTexture*, os::Rect, krTexture*, os::Rect) {}
