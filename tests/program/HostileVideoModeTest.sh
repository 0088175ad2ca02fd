#!/usr/bin/env bash
# HostileVideoModeTest.sh <ruvex>: a windowed run asked for a video mode the
# device cannot hold says "D3D9Video: Cannot create renderer.", runs its script
# without a device and shuts down in order, for every mode of the table; a mode
# without a size runs at the desktop's.
set -euo pipefail
ruvex=$1
source "$(dirname "$0")/CheckRun.sh"

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cat >"$folder/Autoexec.lua" <<'LUA'
setwindowed()
function GameInit()
    print("GameInit without a device")
    exit()
end
LUA
# Without a device the sprite renderer gets no buffers, and no shader file is part of this data.
expected=$'WPE = -1.00\nD3D9Video: Cannot create renderer.\nXA2Audio: XAudio2 inited\nFailed creating VertexBuffer\nFailed creating IndexBuffer\nShaderFactory: Shader krSprite_Solid.KRS not found!\nShaderFactory: Shader krSprite_Alpha.KRS not found!\nShaderFactory: Shader krSprite_Alpha_Premultiplied.KRS not found!\nShaderFactory: Shader krSprite_Add.KRS not found!\nShaderFactory: Shader krSprite_Add_Alpha.KRS not found!\nGameInit without a device\nCleaning up..\nShutting down...'

# A mode without a size of its own is the desktop's, which the device holds.
desktop=$'WPE = -1.00\nps_3_0\nvs_3_0\nSupport for INTZ\nSupport for FP blending\nShaderFactory: Shader krLine.KRS not found!\nXA2Audio: XAudio2 inited\nShaderFactory: Shader krSprite_Solid.KRS not found!\nShaderFactory: Shader krSprite_Alpha.KRS not found!\nShaderFactory: Shader krSprite_Alpha_Premultiplied.KRS not found!\nShaderFactory: Shader krSprite_Add.KRS not found!\nShaderFactory: Shader krSprite_Add_Alpha.KRS not found!\nGameInit without a device\nCleaning up..\nShutting down...'
for mode in -5x-5 0x0 x; do
  status=0
  (cd "$folder" && "$ruvex" RESX=320 RESY=200 RandomSeed=7 "VideoMode=$mode" >"$folder/out.txt") || status=$?
  echo "VideoMode=$mode"
  check_run "$status" "$desktop" "$folder/out.txt"
done

# Far beyond memory, beyond a 32-bit byte count, and beyond the texture caps in
# one direction.
for mode in 100000x100000 65536x65536 2147483647x2147483647 4097x4097 1x100000; do
  status=0
  (cd "$folder" && "$ruvex" RESX=320 RESY=200 RandomSeed=7 "VideoMode=$mode" >"$folder/out.txt") || status=$?
  echo "VideoMode=$mode"
  check_run "$status" "$expected" "$folder/out.txt"
done
echo "ruvex refused every hostile video mode and shut down in order"
