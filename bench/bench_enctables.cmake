# A scrambled catalogue table against the plain INI reader on the same content.
brixo_add_bench(enctables SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/bench_enctables.cpp" LIBS brixo_core)
