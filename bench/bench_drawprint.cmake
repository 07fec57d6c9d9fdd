# Printing two A3 drawing pages at 1200 dpi against rendering them at 150 dpi.
brixo_add_bench(drawprint SOURCES "${CMAKE_CURRENT_LIST_DIR}/bench_drawprint.cpp" LIBS brixow_lib)
