# The Remdb0 client's record-set reader: block splitting, inflate, row streams
# and the cursor.
brixo_add_fuzz(remdb SOURCES "${CMAKE_CURRENT_LIST_DIR}/remdb_fuzz.cpp" LIBS remdb_client
  CORPUS "${CMAKE_CURRENT_LIST_DIR}/corpus/remdb")
