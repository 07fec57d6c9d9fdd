# The version file for several installed versions, and the updater's
# arguments as the top window hands them over and as any four texts.
brixo_add_fuzz(update SOURCES "${CMAKE_CURRENT_LIST_DIR}/update_fuzz.cpp"
  "${CMAKE_SOURCE_DIR}/companions/updraft/UpdraftController.cpp"
  "${CMAKE_SOURCE_DIR}/companions/updraft/InstallerDownload.cpp"
  LIBS brixo_core CORPUS "${CMAKE_CURRENT_LIST_DIR}/corpus/update")
