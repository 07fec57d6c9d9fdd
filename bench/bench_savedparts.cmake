brixo_add_bench(savedparts SOURCES "${CMAKE_CURRENT_LIST_DIR}/bench_savedparts.cpp" LIBS brixow_lib)
