# The design pages' messages: both pages' sessions over the sample run
# folder, then the parts and bracket page functions with recording screens
# and every path they reach recorded.
brixo_add_fuzz(pages SOURCES "${CMAKE_CURRENT_LIST_DIR}/pages_fuzz.cpp" "${CMAKE_CURRENT_LIST_DIR}/FileAccessLog.cpp"
  LIBS brixo_core ${CMAKE_DL_LIBS} CORPUS "${CMAKE_CURRENT_LIST_DIR}/corpus/pages")
