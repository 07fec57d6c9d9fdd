brixo_add_bench(updraft SOURCES "${CMAKE_CURRENT_LIST_DIR}/bench_updraft.cpp" LIBS updraft_lib maker_site)
