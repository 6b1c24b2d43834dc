# Makes a shared precompiled header unless it is there already: the name of its folder says all that
# goes into it. Made in that folder (the compiler keeps its working folder in the header) under a
# name of the build's own and renamed, so that builds side by side never read half a file.
#   cmake -DDIR=... -DBUILD=... -DCOMMAND=a|b|c -P MakePch.cmake
if(EXISTS "${DIR}/pch.hxx.gch")
  return()
endif()
string(REPLACE "|" ";" command "${COMMAND}")
execute_process(COMMAND ${command} pch.hxx -o "pch.hxx.gch.${BUILD}" WORKING_DIRECTORY "${DIR}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE "${DIR}/pch.hxx.gch.${BUILD}")
  message(FATAL_ERROR "the precompiled header ${DIR}/pch.hxx was not made")
endif()
file(RENAME "${DIR}/pch.hxx.gch.${BUILD}" "${DIR}/pch.hxx.gch")
