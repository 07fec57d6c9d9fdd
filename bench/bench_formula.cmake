# The evaluator against muparser on the same catalogue-style formulas.
pkg_check_modules(MUPARSER REQUIRED IMPORTED_TARGET muparser)
brixo_add_bench(formula SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/bench_formula.cpp" LIBS brixo_core PkgConfig::MUPARSER)
