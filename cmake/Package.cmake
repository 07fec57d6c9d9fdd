# The Debian package: what the run folder holds (the programs, Remdb0, the
# stand-ins of the maker's drawing programs, calendar library, catalogue,
# pages, documents and forms; not the stand-in server), installed as one
# folder, with the machine store, a launcher on the PATH, the desktop entry,
# the icon and the part files' MIME types. scripts/package builds the
# "package" preset and runs CPack on it; the tests make one of their own
# build's package the same way.
#
# The package's folders, from the root. Every file keeps the run folder's
# layout, so that the programs find their libraries ($ORIGIN) and data beside
# themselves.
set(BRIXO_INSTALL_DIR "/opt/brixo" CACHE PATH "Folder the package installs the programs and their data into")
string(REGEX REPLACE "^/" "" brixo_install_dest "${BRIXO_INSTALL_DIR}")
# The machine store is read where BRIXO_MACHINE_STORE_DIR names it. A
# development build keeps that in its tree; a package made from such a build
# (the tests') lays the store out where the package preset puts it.
if(BRIXO_STORE_IN_BUILD)
  set(BRIXO_PACKAGE_STORE_DIR "/etc/opt/brixo")
else()
  set(BRIXO_PACKAGE_STORE_DIR "${BRIXO_MACHINE_STORE_DIR}")
endif()
string(REGEX REPLACE "^/" "" brixo_store_dest "${BRIXO_PACKAGE_STORE_DIR}")

set(BRIXO_PACKAGE_PROGRAMS BrixoW Kapa1Man Pagelens BrixoMente EbookBrixo Updraft)
set(BRIXO_PACKAGE_LIBRARIES Remdb0 NCalendar)
set(BRIXO_PACKAGE_DRAWING_PROGRAMS QexCheck QexPrint)

# The programs and libraries as targets, so that they are stripped and get
# their install run path; the rest of the run folder as it lies.
install(TARGETS ${BRIXO_PACKAGE_PROGRAMS} ${BRIXO_PACKAGE_LIBRARIES}
  RUNTIME DESTINATION "${brixo_install_dest}" LIBRARY DESTINATION "${brixo_install_dest}")
install(TARGETS ${BRIXO_PACKAGE_DRAWING_PROGRAMS} RUNTIME DESTINATION "${brixo_install_dest}/select-parts")
set(brixo_installed_as_targets "")
foreach(name IN LISTS BRIXO_PACKAGE_PROGRAMS BRIXO_PACKAGE_DRAWING_PROGRAMS)
  list(APPEND brixo_installed_as_targets PATTERN "${name}" EXCLUDE)
endforeach()
foreach(name IN LISTS BRIXO_PACKAGE_LIBRARIES)
  list(APPEND brixo_installed_as_targets PATTERN "lib${name}.so*" EXCLUDE)
endforeach()
install(DIRECTORY "${BRIXO_RUN_DIR}/" DESTINATION "${brixo_install_dest}" USE_SOURCE_PERMISSIONS
  PATTERN "maker-server" EXCLUDE ${brixo_installed_as_targets})

# The machine store an installer writes: the installed versions and folder.
set(BRIXO_INSTALL_PATH "${BRIXO_INSTALL_DIR}")
set(brixo_package_dir "${CMAKE_BINARY_DIR}/package")
configure_file(cmake/runfolder/Registry.ini.in "${brixo_package_dir}/Registry.ini" @ONLY NEWLINE_STYLE CRLF)
install(FILES "${brixo_package_dir}/Registry.ini" DESTINATION "${brixo_store_dest}")

# The launcher, the desktop entry and its icon, the MIME types.
configure_file(cmake/package/brixow.in "${brixo_package_dir}/brixow" @ONLY)
install(PROGRAMS "${brixo_package_dir}/brixow" DESTINATION usr/bin)
configure_file(cmake/package/brixow.desktop.in "${brixo_package_dir}/brixow.desktop" @ONLY)
install(FILES "${brixo_package_dir}/brixow.desktop" DESTINATION usr/share/applications)
install(FILES cmake/package/brixow.svg DESTINATION usr/share/icons/hicolor/scalable/apps)
install(FILES cmake/package/brixo.xml DESTINATION usr/share/mime/packages)
# An administrator's edits of the machine store (Admin_Level, the proxy)
# survive an upgrade.
file(CONFIGURE OUTPUT "${brixo_package_dir}/conffiles" CONTENT "@BRIXO_PACKAGE_STORE_DIR@/Registry.ini\n" @ONLY)

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "brixo")
set(CPACK_PACKAGE_VERSION "${BRIXO_EXE_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Brixo developers <brixo@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "parts catalogue and configurator for machined factory-automation parts")
# The summary above is the description's first line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "BrixoW finds a machined part in the maker's catalogue, takes its dimensions on
a design page and gives its order code, weight, price and drawing; saved parts
become price sheets, estimates, orders and special-order requests. With it:
Remdb0, the drawing viewer Pagelens, the add-on machining manager Kapa1Man,
the file association tool BrixoMente, the guide-book shell EbookBrixo and the
updater Updraft.

The maker's drawing programs (select-parts/QexCheck and QexPrint), its
calendar library (libNCalendar), the sample catalogue (brixodb), the design
pages (orun, pelt), the documents and the FAX forms in this package are
stand-ins, not the maker's own. The maker's server is ${BRIXO_PRODUCTION_HOST}.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
# The libraries' packages, read from the binaries; the private libraries are
# found beside the programs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${BRIXO_RUN_DIR}")
# What no library names: Qt's Japanese texts, the fonts of the PDFs, the
# desktop tools of the file associations.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qt6-translations-l10n, fonts-ipafont, xdg-utils, shared-mime-info, desktop-file-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${brixo_package_dir}/conffiles")
include(CPack)
