# Catalogue codes: their items, and the weight calculation over the sample
# catalogue.
brixo_add_fuzz(weights SOURCES "${CMAKE_CURRENT_LIST_DIR}/weights_fuzz.cpp" LIBS brixo_core
  CORPUS "${CMAKE_CURRENT_LIST_DIR}/corpus/weights")
