brixo_add_bench(sqlserver SOURCES "${CMAKE_CURRENT_LIST_DIR}/bench_sqlserver.cpp" LIBS maker_server_core remdb_client)
