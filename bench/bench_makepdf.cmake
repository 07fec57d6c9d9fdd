# Writing a price sheet and a 20-line rough estimate.
brixo_add_bench(makepdf SOURCES bench_makepdf.cpp LIBS brixo_pdf)
