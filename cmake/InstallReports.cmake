# cmake -DSOURCE=<reports folder> -DDEST=<program folder> -P InstallReports.cmake
# Each template folder of SOURCE replaces the folder of the same name in DEST.
file(GLOB folders LIST_DIRECTORIES true RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY ${SOURCE}/${folder})
    file(REMOVE_RECURSE ${DEST}/${folder})
    file(COPY ${SOURCE}/${folder} DESTINATION ${DEST})
  endif()
endforeach()
