brixo_add_bench(partfiles SOURCES bench_partfiles.cpp DrawingBlob.h LIBS brixo_core)
