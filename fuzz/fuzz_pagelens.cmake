brixo_add_fuzz(pagelens SOURCES pagelens_fuzz.cpp LIBS pagelens_image CORPUS "${CMAKE_CURRENT_SOURCE_DIR}/corpus/pagelens")
