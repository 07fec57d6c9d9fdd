# The short-code request file: its rows, the modes' lists and the counters.
brixo_add_fuzz(navitan SOURCES "${CMAKE_CURRENT_LIST_DIR}/navitan_fuzz.cpp" LIBS brixo_core
  CORPUS "${CMAKE_CURRENT_LIST_DIR}/corpus/navitan")
