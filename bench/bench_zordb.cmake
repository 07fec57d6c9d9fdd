brixo_add_bench(zordb SOURCES "${CMAKE_CURRENT_LIST_DIR}/bench_zordb.cpp" LIBS brixo_core maker_server_core)
