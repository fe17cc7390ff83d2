# The game is built from object libraries: one per source folder. A program links the objects of
# the engine layer and of every game module directly (game_link_all), so every component that
# registers itself from its own file is in, and no object file is linked twice.
#
# The game folders form one layer: they call each other both ways (input and camera, hero and
# combat), which object libraries cannot state as links, and every program links them all
# anyway. So a module names no dependencies; scripts/check-layers keeps the engine layer and the
# tools free of game folders.

# game_module(NAME): the library of one source folder, built from every .cpp in it.
function(game_module name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_library(${name} OBJECT ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  set_property(GLOBAL APPEND PROPERTY GAME_MODULES ${name})
endfunction()

# game_link_all(TARGET extra...): the engine layer, every game module and the extras.
function(game_link_all target)
  get_property(modules GLOBAL PROPERTY GAME_MODULES)
  target_link_libraries(${target} PRIVATE platform ${modules} ${ARGN})
endfunction()

# game_tests(FOLDER [EXTRA lib...]): one GoogleTest program per tests/ folder.
function(game_tests folder)
  cmake_parse_arguments(ARG "" "" "EXTRA" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
  if(NOT sources)
    return()
  endif()
  set(target test_${folder})
  add_executable(${target} ${sources})
  game_link_all(${target} ${ARG_EXTRA})
  target_link_libraries(${target} PRIVATE test_support GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${target} WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "GAME_CONTENT_DIR=${GAME_CONTENT_DIR}")
endfunction()
