brixo_add_bench(savedparts SOURCES "${CMAKE_CURRENT_LIST_DIR}/bench_savedparts.cpp" "${CMAKE_CURRENT_LIST_DIR}/DrawingBlob.h" LIBS brixow_lib)
