# The program's CSV files: the reader as the import reads it, writer-reader
# round trips, the standard-code screen's conversion batches over the sample
# catalogue, and the bracket code conversion in both directions.
brixo_add_fuzz(csv SOURCES "${CMAKE_CURRENT_LIST_DIR}/csv_fuzz.cpp"
  "${CMAKE_SOURCE_DIR}/main/catalogue/STDChgController.cpp" "${CMAKE_SOURCE_DIR}/main/shell/PopDesignController.cpp"
  LIBS brixo_core CORPUS "${CMAKE_CURRENT_LIST_DIR}/corpus/csv")
