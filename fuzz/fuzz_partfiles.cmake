brixo_add_fuzz(partfiles SOURCES partfiles_fuzz.cpp LIBS brixo_core
  CORPUS "${CMAKE_CURRENT_SOURCE_DIR}/corpus/partfiles")
