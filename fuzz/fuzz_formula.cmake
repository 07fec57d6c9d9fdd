brixo_add_fuzz(formula SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/formula_fuzz.cpp" LIBS brixo_core
  CORPUS "${CMAKE_CURRENT_SOURCE_DIR}/corpus/formula")
