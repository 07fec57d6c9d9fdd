brixo_add_bench(sqlserver SOURCES "${CMAKE_CURRENT_LIST_DIR}/bench_sqlserver.cpp" LIBS maker_server_core remdb_client)
target_compile_definitions(bench_sqlserver PRIVATE MAKER_SERVER_PROGRAM="$<TARGET_FILE:maker-server>")
add_dependencies(bench_sqlserver maker-server)
