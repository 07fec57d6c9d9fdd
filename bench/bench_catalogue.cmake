# A catalogue page built from a generated 5,000-row navi table with the
# tables shared, against one plain INI parse of that table.
brixo_add_bench(catalogue SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/bench_catalogue.cpp" LIBS brixow_lib)
