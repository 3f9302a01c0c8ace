# The browser build's libraries (emscripten): Bullet and Dear ImGui built once from Debian's sources by
# scripts/web_deps.sh into STONESPRINT_WEB_DEPS, the header-only ones from Debian's include folders through
# links there, and OpenGL ES 3 (WebGL 2) from emscripten itself. Each target keeps the name the desktop
# build's find calls give it, so the layers' CMake files stay as they are.
if(NOT STONESPRINT_WEB_DEPS OR NOT EXISTS "${STONESPRINT_WEB_DEPS}/done")
  message(FATAL_ERROR "STONESPRINT_WEB_DEPS must name the folder scripts/web_deps.sh built (make web does)")
endif()
set(web_include "${STONESPRINT_WEB_DEPS}/include")
set(web_lib "${STONESPRINT_WEB_DEPS}/lib")

function(stonesprint_web_target name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(ARG_INCLUDES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}")
    set_target_properties(${name} PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${ARG_INCLUDES}")
  endif()
  if(ARG_LIBS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARG_LIBS}")
  endif()
endfunction()

stonesprint_web_target(PkgConfig::BULLET INCLUDES "${web_include}/bullet"
  LIBS "${web_lib}/libBulletDynamics.a;${web_lib}/libBulletCollision.a;${web_lib}/libLinearMath.a")
stonesprint_web_target(PkgConfig::IMGUI INCLUDES "${web_include}/imgui;${web_include}/stb"
  LIBS "${web_lib}/libimgui.a;${web_lib}/libstb.a")
stonesprint_web_target(PkgConfig::EPOXY INCLUDES "${PROJECT_SOURCE_DIR}/cmake/web")
stonesprint_web_target(nlohmann_json::nlohmann_json INCLUDES "${web_include}")
stonesprint_web_target(glm::glm INCLUDES "${web_include}")
stonesprint_web_target(cereal::cereal INCLUDES "${web_include}")
stonesprint_web_target(CLI11::CLI11 INCLUDES "${web_include}")
# No threads in the page: the balance report's workers are a desktop tool.
stonesprint_web_target(Threads::Threads)
