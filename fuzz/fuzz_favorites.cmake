# The favourites tree file: parse, write back, and the file load with its
# ".err" copy.
brixo_add_fuzz(favorites SOURCES "${CMAKE_CURRENT_LIST_DIR}/favorites_fuzz.cpp" LIBS brixo_core
  CORPUS "${CMAKE_CURRENT_LIST_DIR}/corpus/favorites")
