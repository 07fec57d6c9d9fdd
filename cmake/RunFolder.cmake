# Lays out the run folder as an installed copy stands (programs side by side
# with Browser.ini and the data folders) and writes the machine store that an
# installer would write, when that store lies in the build tree (a package
# build's store is the package's, see Package.cmake).
set(BRIXO_SYS_VERSION "2.00" CACHE STRING "Installed system version written to the machine store")
set(BRIXO_EXE_VERSION "2.00" CACHE STRING "Installed program version written to the machine store")
# Browser.ini's pages are the maker's site at its production host.
set(BRIXO_HOST "${BRIXO_PRODUCTION_HOST}")

file(MAKE_DIRECTORY "${BRIXO_RUN_DIR}")
configure_file(cmake/runfolder/Browser.ini.in "${BRIXO_RUN_DIR}/Browser.ini" @ONLY NEWLINE_STYLE CRLF)
cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${BRIXO_MACHINE_STORE_DIR}" NORMALIZE BRIXO_STORE_IN_BUILD)
if(BRIXO_STORE_IN_BUILD)
  set(BRIXO_INSTALL_PATH "${BRIXO_RUN_DIR}")
  file(MAKE_DIRECTORY "${BRIXO_MACHINE_STORE_DIR}")
  configure_file(cmake/runfolder/Registry.ini.in "${BRIXO_MACHINE_STORE_DIR}/Registry.ini" @ONLY NEWLINE_STYLE CRLF)
endif()

# The calendar library's settings file, which it must find to start.
configure_file(cmake/runfolder/NCALENDAR.INI "${BRIXO_RUN_DIR}/NCALENDAR.INI" COPYONLY)

# The empty offline short-code queue, copied into the per-user folder on the
# first run so that the first offline save finds its counters.
configure_file(cmake/runfolder/NaviTan_Data.ini "${BRIXO_RUN_DIR}/NaviTan_Data.ini" COPYONLY)

# One document folder "doc"; "Doc" names it too, as the program and its
# settings use both spellings. An older build's real "Doc" folder is merged.
file(MAKE_DIRECTORY "${BRIXO_RUN_DIR}/doc")
if(IS_DIRECTORY "${BRIXO_RUN_DIR}/Doc" AND NOT IS_SYMLINK "${BRIXO_RUN_DIR}/Doc")
  file(COPY "${BRIXO_RUN_DIR}/Doc/" DESTINATION "${BRIXO_RUN_DIR}/doc")
  file(REMOVE_RECURSE "${BRIXO_RUN_DIR}/Doc")
endif()
if(NOT EXISTS "${BRIXO_RUN_DIR}/Doc" AND NOT IS_SYMLINK "${BRIXO_RUN_DIR}/Doc")
  file(CREATE_LINK "doc" "${BRIXO_RUN_DIR}/Doc" SYMBOLIC)
endif()

# The price lists' folder "price"; the catalogue pages name it "Price".
file(MAKE_DIRECTORY "${BRIXO_RUN_DIR}/doc/price")
if(NOT EXISTS "${BRIXO_RUN_DIR}/doc/Price" AND NOT IS_SYMLINK "${BRIXO_RUN_DIR}/doc/Price")
  file(CREATE_LINK "price" "${BRIXO_RUN_DIR}/doc/Price" SYMBOLIC)
endif()
