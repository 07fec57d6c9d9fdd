brixo_add_fuzz(ini SOURCES ini_fuzz.cpp LIBS brixo_platform CORPUS "${CMAKE_CURRENT_SOURCE_DIR}/corpus/ini")
