# The stand-in server's request parser, dialect rewriter and log mask, with
# the rewritten statements run against an in-memory database.
brixo_add_fuzz(sqlserver SOURCES "${CMAKE_CURRENT_LIST_DIR}/sqlserver_fuzz.cpp" LIBS maker_server_core
  CORPUS "${CMAKE_CURRENT_LIST_DIR}/corpus/sqlserver")
