# The viewer's page loading and rotation against libtiff alone.
brixo_add_bench(pagelens SOURCES bench_pagelens.cpp LIBS pagelens_image)
