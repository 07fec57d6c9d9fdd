brixo_add_bench(partfiles SOURCES bench_partfiles.cpp LIBS brixo_core)
