#!/usr/bin/env bash
# Builds the third-party libraries of the browser build once, from Debian's source packages, with
# emscripten: Bullet (its collision, dynamics and linear maths) and Dear ImGui. They land in
# ~/.cache/stonesprint/web-deps/<versions>/ (lib/, include/), outside any build folder, so a clean clone
# rebuilds only our own code. Header-only libraries (GLM, nlohmann/json, cereal, CLI11, stb) are linked
# into include/ from Debian's include folders. Prints the folder on its last line.
set -euo pipefail

bullet_version=3.24+dfsg
imgui_version=1.86+ds
emscripten_version=$(dpkg-query -W -f='${Version}' emscripten 2>/dev/null || echo unknown)
cache=${STONESPRINT_CACHE:-$HOME/.cache/stonesprint}
prefix=$cache/web-deps/bullet-${bullet_version}_imgui-${imgui_version}_emscripten-${emscripten_version}
sources=$cache/sources
jobs=${WEB_JOBS:-6}

if [ -f "$prefix/done" ]; then
  echo "$prefix"
  exit 0
fi

# Debian's emscripten finds its node modules (acorn and friends) only through NODE_PATH.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# apt-get source wants a deb-src line; add one beside the system's own deb lines when there is none.
ensure_source_lines() {
  if grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "web-deps: no deb-src line in the apt sources; add one (as root) and run again" >&2
    exit 1
  fi
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
      > /etc/apt/sources.list.d/stonesprint-deb-src.sources
  else
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > /etc/apt/sources.list.d/stonesprint-deb-src.list
  fi
  apt-get update -qq
}

fetch_source() {
  local package=$1 version=$2
  local folder=$sources/${package}-${version}
  if [ ! -d "$folder" ]; then
    ensure_source_lines
    mkdir -p "$sources"
    (cd "$sources" && apt-get source -qq --download-only "$package=${version}-"'*' >/dev/null 2>&1 ||
      apt-get source -qq --download-only "$package" >/dev/null)
    local archive
    archive=$(ls "$sources"/"${package}_${version}".orig.tar.* | head -n 1)
    mkdir -p "$folder.partial"
    tar -xf "$archive" -C "$folder.partial" --strip-components=1
    mv "$folder.partial" "$folder"
  fi
  echo "$folder"
}

rm -rf "$prefix.partial"
mkdir -p "$prefix.partial/lib" "$prefix.partial/include"

bullet=$(fetch_source bullet "$bullet_version")
emcmake cmake -S "$bullet" -B "$prefix.partial/bullet-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix.partial" -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF \
  -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF \
  -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
  -DUSE_GLUT=OFF -DINSTALL_LIBS=ON -DCMAKE_CXX_FLAGS="-w" >/dev/null
cmake --build "$prefix.partial/bullet-build" -j "$jobs" \
  --target BulletDynamics BulletCollision LinearMath >/dev/null
for library in BulletDynamics BulletCollision LinearMath; do
  find "$prefix.partial/bullet-build" -name "lib${library}.a" -exec cp {} "$prefix.partial/lib/" \;
done
mkdir -p "$prefix.partial/include/bullet"
(cd "$bullet/src" && find . -name '*.h' -exec cp --parents {} "$prefix.partial/include/bullet/" \;)
rm -rf "$prefix.partial/bullet-build"

imgui=$(fetch_source imgui "$imgui_version")
mkdir -p "$prefix.partial/imgui-build" "$prefix.partial/include/imgui"
for unit in imgui imgui_draw imgui_tables imgui_widgets imgui_demo; do
  em++ -std=c++20 -O2 -w -c "$imgui/$unit.cpp" -o "$prefix.partial/imgui-build/$unit.o"
done
emar rcs "$prefix.partial/lib/libimgui.a" "$prefix.partial/imgui-build"/imgui*.o
# Debian ships stb's image reader and PNG writer compiled as libstb; the browser build compiles the same two.
printf '#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n' \
  > "$prefix.partial/imgui-build/stb.c"
emcc -O2 -w -I/usr/include/stb -c "$prefix.partial/imgui-build/stb.c" -o "$prefix.partial/imgui-build/stb.o"
emar rcs "$prefix.partial/lib/libstb.a" "$prefix.partial/imgui-build/stb.o"
cp "$imgui"/imgui.h "$imgui"/imconfig.h "$imgui"/imgui_internal.h "$imgui"/imstb_*.h "$prefix.partial/include/imgui/"
rm -rf "$prefix.partial/imgui-build"

# Header-only libraries straight from Debian's include folder (never the whole folder: its C library
# headers are the host's, not emscripten's).
for header in nlohmann glm cereal CLI stb; do
  ln -s "/usr/include/$header" "$prefix.partial/include/$header"
done

touch "$prefix.partial/done"
rm -rf "$prefix"
mv "$prefix.partial" "$prefix"
echo "$prefix"
