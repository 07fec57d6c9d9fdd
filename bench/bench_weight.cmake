# Weights of sample codes with the weight table shared and read at every step.
brixo_add_bench(weight SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/bench_weight.cpp" LIBS brixo_core)
add_dependencies(bench_weight brixodb)
