#pragma once
// The files of a helicopter folder as the tests and the fuzz seeds write them:
// camera files through the game's own writer, body models through the mesh
// writer. Header-only.
#include "game/camera/krCameraSettingsFile.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/mesh/MeshWriter.h"

#include <string>
#include <vector>

namespace chopperfile
{

// A camera file whose record sits at offset (x, 0, 0, 0), and its "Wii" copy.
inline std::pair<std::string, std::string> CameraFile(float x)
{
    MemoryFileSystem files;
    krCamMode record;
    record.offset = {x, 0.0f, 0.0f, 0.0f};
    WriteCameraSettingsFile(krString(u"1.CAM"), record);
    return {files.Get(u"1.CAM"), files.Get(u"1.CAMWii")};
}

inline std::string BodyFile(const std::vector<meshfile::Piece>& pieces)
{
    const std::vector<uint8_t> mesh = meshfile::WriteMesh(meshfile::PiecesMesh(pieces, "Default.KRS"));
    return std::string(mesh.begin(), mesh.end());
}

// A body of two "CHOPPER" pieces and both rotors.
inline const std::vector<meshfile::Piece>& TestPieces()
{
    static const std::vector<meshfile::Piece> pieces = {
        {"chopper_body", {0.0f, 1.5f, 0.0f, 0.0f}, {2.0f, 1.5f, 5.0f, 0.0f}},
        {"heli BLADES [MAIN]", {0.0f, 9.0f, 0.0f, 0.0f}, {9.0f, 0.1f, 9.0f, 0.0f}},
        {"CHOPPER_tail", {0.0f, 0.0f, 6.0f, 0.0f}, {1.0f, 1.0f, 2.0f, 0.0f}},
        {"Heli blades [back]", {0.0f, 2.0f, 8.0f, 0.0f}, {0.1f, 1.0f, 1.0f, 0.0f}},
        {"Heli blades [main] 2", {0.0f, 9.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 0.0f}},
    };
    return pieces;
}

} // namespace chopperfile
