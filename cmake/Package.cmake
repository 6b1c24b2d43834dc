# The Debian package (scripts/package): what is installed where, and the package made of it by CPack.
# Installed, the program reads its shipped files from share/corvan beside its bin folder
# (values/ProgramFiles.h); it links the project's libraries statically, so that nothing of its own
# goes to a library folder.

include(GNUInstallDirs)
set(corvan_share ${CMAKE_INSTALL_DATADIR}/corvan)

install(TARGETS corvan corvan-db RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# the report templates' folders ("Report", "Report__1" ...); corvan_de.qm is installed by i18n/
install(DIRECTORY ${PROJECT_SOURCE_DIR}/reports/ DESTINATION ${corvan_share}
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(GLOB corvan_package_pictures CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/Immagini/*.jpg
     ${PROJECT_SOURCE_DIR}/resources/Immagini/*.png ${PROJECT_SOURCE_DIR}/resources/Immagini/*.bmp)
install(FILES ${corvan_package_pictures} DESTINATION ${corvan_share}/Immagini)
file(GLOB corvan_package_templates CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/templates/*.docx
     ${PROJECT_SOURCE_DIR}/resources/templates/*.odt)
install(FILES ${corvan_package_templates} DESTINATION ${corvan_share}/templates)

set(corvan_package_dir ${PROJECT_SOURCE_DIR}/resources/package)
install(FILES ${corvan_package_dir}/corvan.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${corvan_package_dir}/corvan.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${corvan_package_dir}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Debian wants the manual page and the changelog compressed, reproducibly (no name, no time)
set(corvan_gz_dir ${CMAKE_BINARY_DIR}/package)
foreach(pair "corvan-db.1;corvan-db.1.gz" "changelog;changelog.gz")
  list(GET pair 0 source)
  list(GET pair 1 packed)
  add_custom_command(OUTPUT ${corvan_gz_dir}/${packed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${corvan_gz_dir}
    COMMAND gzip -9 -n -c ${corvan_package_dir}/${source} > ${corvan_gz_dir}/${packed}
    DEPENDS ${corvan_package_dir}/${source}
    VERBATIM)
  list(APPEND corvan_gz_files ${corvan_gz_dir}/${packed})
endforeach()
# what scripts/package builds before CPack: the two programs and the files made for the package only
add_custom_target(corvan_package_files DEPENDS ${corvan_gz_files})
add_dependencies(corvan_package_files corvan corvan-db corvan_draft_templates)
install(FILES ${corvan_gz_dir}/corvan-db.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 OPTIONAL)
install(FILES ${corvan_gz_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR} OPTIONAL)

# The dependencies from the project's one list of packages (scripts/packages.txt): "run" ones are
# required, "offer" ones recommended.
file(STRINGS ${PROJECT_SOURCE_DIR}/scripts/packages.txt corvan_package_lines REGEX "^[a-z0-9]")
set(corvan_depends "")
set(corvan_recommends "")
foreach(line IN LISTS corvan_package_lines)
  string(REGEX REPLACE "[ \t]+" ";" words "${line}")
  list(POP_FRONT words name)
  if("run" IN_LIST words)
    list(APPEND corvan_depends ${name})
  endif()
  if("offer" IN_LIST words)
    list(APPEND corvan_recommends ${name})
  endif()
endforeach()
list(JOIN corvan_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
list(JOIN corvan_recommends ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "The Corvan developers <corvan@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "financial service of an Italian local public body")
set(CPACK_PACKAGE_DESCRIPTION "The finance office of a municipality, province or union of
municipalities keeps in it the budget and the management plan chapter by
chapter, every stage of spending and income, the data files exchanged with
the treasurer, creditors, invoices and VAT, assets, petty cash, loans,
withholdings, economic accounting and the final account. It works on an
embedded database in the user's data folder or on a PostgreSQL server
shared by many users.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# the dependencies are the list's, which scripts/package --check holds against dpkg-shlibdeps
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
