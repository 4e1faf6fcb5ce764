# Third-party libraries, gathered into one interface target the engine links.
# Game code never includes these directly: only src/platform does.
find_package(PkgConfig REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(nlohmann_json 3.11 CONFIG REQUIRED)
find_package(Threads REQUIRED)
if(METRO_TESTS)
  find_package(GTest CONFIG REQUIRED)
endif()
if(METRO_BENCH)
  find_package(benchmark CONFIG REQUIRED)
endif()

add_library(metro_deps INTERFACE)
target_link_libraries(metro_deps INTERFACE SDL2::SDL2 glm::glm nlohmann_json::nlohmann_json Threads::Threads)
# GLM: left-handed clip space and degrees are handled in our wrappers; force radians API off nothing.
target_compile_definitions(metro_deps INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

# Bullet physics (used only by src/platform/physics). Its CMake config is broken on Debian, so pkg-config;
# an imported target's include dirs are system includes, so Bullet's warnings do not fail our build.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
target_link_libraries(metro_deps INTERFACE PkgConfig::BULLET)

# OpenGL ES 3.0 and EGL (used only by src/platform/render and src/platform/window), and stb (images,
# fonts, sounds: the implementations are compiled into libstb already).
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2 egl)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
target_link_libraries(metro_deps INTERFACE PkgConfig::GLES PkgConfig::STB)

# OpenAL Soft (used only by src/platform/audio; stb_vorbis comes with stb above).
find_package(OpenAL REQUIRED)
target_link_libraries(metro_deps INTERFACE OpenAL::OpenAL)

# Recast/Detour (used only by src/platform/nav): no CMake config and no .pc on Debian, so found by hand and
# wrapped in an imported target whose include dir is a system include (their warnings do not fail our build).
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)
find_library(DETOUR_TILECACHE_LIBRARY DetourTileCache REQUIRED)
add_library(metro_recast INTERFACE IMPORTED)
set_target_properties(metro_recast PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}")
target_link_libraries(metro_recast INTERFACE ${DETOUR_CROWD_LIBRARY} ${DETOUR_TILECACHE_LIBRARY} ${DETOUR_LIBRARY}
  ${RECAST_LIBRARY})
target_link_libraries(metro_deps INTERFACE metro_recast)

# Dear ImGui (used only by src/platform/debug, the developer overlay): a static library with no CMake
# config. We draw its lists with our own GLES 3 pass, so none of its compiled backends are linked.
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
target_link_libraries(metro_deps INTERFACE PkgConfig::IMGUI)
