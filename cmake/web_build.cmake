# Settings of the browser build (emcmake; scripts/build_web.sh drives it): no SDL window layer, no test
# support, the assets and the UI font packed into the page's file system at the paths the game reads.
list(REMOVE_ITEM STONESPRINT_LAYERS engine/platform/sdl engine/testing)
set(STONESPRINT_TESTS OFF CACHE BOOL "" FORCE)
set(STONESPRINT_BENCH OFF CACHE BOOL "" FORCE)
set(STONESPRINT_FUZZ OFF CACHE BOOL "" FORCE)
# Emscripten's C++ library names coroutines std::experimental; cmake/web/coroutine gives them their C++20 names.
target_include_directories(stonesprint_options SYSTEM INTERFACE ${PROJECT_SOURCE_DIR}/cmake/web)
# Clang 14 finds them there but warns that it will stop doing so; this compiler never will.
target_compile_options(stonesprint_options INTERFACE -Wno-deprecated-experimental-coroutine)
# The game catches what its parsers throw (a corrupt settings file, a bad scene): emscripten's default of
# ignoring exceptions would turn each into an abort of the page.
target_compile_options(stonesprint_options INTERFACE -fexceptions)
target_link_options(stonesprint_options INTERFACE -fexceptions)
