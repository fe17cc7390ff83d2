# game_module(NAME DEPS dep...): one library per source folder, built from every .cpp in it.
function(game_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  # GAME_MODULES keeps only the modules no other module stands on: a program links those whole and
  # reaches the rest through them, since an archive linked both directly and through a module is
  # linked twice.
  get_property(modules GLOBAL PROPERTY GAME_MODULES)
  if(modules AND ARG_DEPS)
    list(REMOVE_ITEM modules ${ARG_DEPS})
  endif()
  list(APPEND modules ${name})
  set_property(GLOBAL PROPERTY GAME_MODULES ${modules})
  foreach(dep ${ARG_DEPS})
    target_link_libraries(${name} PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,${dep}>")
  endforeach()
endfunction()

# game_tests(FOLDER DEPS dep...): one GoogleTest program per tests/ folder.
function(game_tests folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
  if(NOT sources)
    return()
  endif()
  set(target test_${folder})
  add_executable(${target} ${sources})
  game_link_whole(${target} ${ARG_DEPS})
  target_link_libraries(${target} PRIVATE test_support GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${target} WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "GAME_CONTENT_DIR=${GAME_CONTENT_DIR}")
endfunction()

# Links the game's libraries whole: components register themselves from their own files, and a
# file that nothing else calls would otherwise be left out.
function(game_link_whole target)
  foreach(lib ${ARGN})
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
endfunction()
