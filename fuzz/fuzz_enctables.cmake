brixo_add_fuzz(enctables SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/enctables_fuzz.cpp" LIBS brixo_core
  CORPUS "${CMAKE_CURRENT_SOURCE_DIR}/corpus/enctables")
