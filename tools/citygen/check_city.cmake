# Runs GENERATOR on the CONTENT folder into OUT and fails unless every file it writes is, byte for
# byte, the committed one in CONTENT.
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${GENERATOR}" "${CONTENT}" --out "${OUT}" RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "citygen failed (exit ${code})")
endif()
set(differ "")
foreach(file scenes/Game.json resources/Traffic/VehicleMap.json resources/Traffic/PedestrianMap.json navigation/Game.navmesh
             citygen/report.json)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUT}/${file}" "${CONTENT}/${file}" RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    list(APPEND differ "${file}")
  endif()
endforeach()
if(differ)
  list(JOIN differ ", " names)
  message(FATAL_ERROR "generated files differ from the committed ones in ${CONTENT}: ${names} "
                      "(the new output is in ${OUT}); run scripts/citygen and commit the result")
endif()
file(REMOVE_RECURSE "${OUT}")
