# The viewer's command line and its batch print over a batch file.
brixo_add_fuzz(pagelens_batch SOURCES "${CMAKE_CURRENT_LIST_DIR}/pagelens_batch_fuzz.cpp"
  "${CMAKE_SOURCE_DIR}/pagelens/BatchPrint.cpp" "${CMAKE_SOURCE_DIR}/pagelens/CommandLine.cpp"
  LIBS pagelens_image CORPUS "${CMAKE_CURRENT_LIST_DIR}/corpus/pagelens_batch")
