brixo_add_bench(remdb SOURCES "${CMAKE_CURRENT_LIST_DIR}/bench_remdb.cpp" LIBS remdb_client)
