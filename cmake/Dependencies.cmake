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
