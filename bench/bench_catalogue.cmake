# A catalogue page built from a generated 5,000-row navi table with the
# tables shared, against one plain INI parse of that table; the finder's
# name search over 5,000 navi rows and 356 pages against one parse of both.
brixo_add_bench(catalogue SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/bench_catalogue.cpp" LIBS brixow_lib)
