/*
 * Makes device textures whose level 0 comes from caller memory, and rewrites that level later.
 * CreateFilledTexture checks the description, has the device make the texture, and drops one the
 * device made smaller than asked. It then names the texture and passes the bytes to RefillTexture.
 * RefillTexture lets the texture convert rows given in another format, or else locks level 0 and
 * copies the rows itself.
 */
#include "engine/video/krTextureFill.h"

#include "engine/video/D3D9Formats.h"
#include "engine/video/krTexture.h"
#include "engine/video/krVideo.h"
#include "platform/gfx/FormatInfo.h"

#include <algorithm>
#include <cstring>

krTexture* CreateFilledTexture(krVideo* video, const krTextureDesc& desc, const krString& name,
                               const uint8_t* bytes, int32_t pitch)
{
    // Only a 2D description with a positive allocated size, in a format gfx::HasStorage accepts,
    // reaches the device.
    if (video == nullptr || desc.Kind != 0 || desc.AllocWidth <= 0 || desc.AllocHeight <= 0 ||
        !gfx::HasStorage(ToD3DFormat(desc.Format)))
        return nullptr;
    krTexture* texture = video->CreateTexture(&desc, 0);
    if (texture == nullptr) return nullptr;
    // The device clamps the size to its largest; the rows would not fit.
    if (texture->GetWidth() < float(desc.AllocWidth) || texture->GetHeight() < float(desc.AllocHeight))
    {
        // The caller never receives this texture, so it is deleted here.
        delete texture;
        return nullptr;
    }
    texture->SetName(name);
    if (bytes) RefillTexture(*texture, desc.Format, bytes, pitch);
    return texture;
}

bool RefillTexture(krTexture& texture, int32_t formatCode, const uint8_t* bytes, int32_t pitch)
{
    // A null source or a non-positive pitch writes nothing.
    if (bytes == nullptr || pitch <= 0) return false;
    const int32_t width = int32_t(texture.GetWidth());
    const int32_t height = int32_t(texture.GetHeight());
    // Rows in another format (a device without the asked one chose another)
    // are converted on the way in.
    if (texture.GetFormat() != formatCode)
    {
        // The whole level is handed over with the source's format code, and the texture does the
        // conversion.
        const os::Rect rect{0, 0, width, height};
        const krLockedRect source{const_cast<uint8_t*>(bytes), pitch};
        texture.CopyFromMemory(&rect, 0, &source, formatCode);
        return true;
    }
    const krLockedRect locked = texture.Lock(nullptr, 0);
    if (locked.Bits == nullptr) return false;
    const gfx::Format format = ToD3DFormat(formatCode);
    const uint32_t rows = gfx::RowCount(format, uint32_t(height));
    // The smaller of the format's row size and the caller's pitch is copied. For example, with a
    // 400-byte format row and a 512-byte pitch, 400 bytes are copied and the source then steps
    // 512.
    const size_t rowBytes = std::min<size_t>(gfx::RowPitch(format, uint32_t(width)), size_t(pitch));
    auto* target = static_cast<uint8_t*>(locked.Bits);
    // The destination steps by the lock's pitch and the source by the caller's; the two need not
    // match.
    for (uint32_t row = 0; row < rows; ++row)
        std::memcpy(target + size_t(row) * size_t(locked.Pitch), bytes + size_t(row) * size_t(pitch),
                    rowBytes);
    texture.Unlock(0);
    return true;
}
