# The rest of outside input: the link routes of the top menu and the product
# search, the add-on machining manager's arguments, titles and server code,
# the drawing programs' result files and the desktop's mimeapps.list.
brixo_add_fuzz(outside SOURCES "${CMAKE_CURRENT_LIST_DIR}/outside_fuzz.cpp"
  "${CMAKE_SOURCE_DIR}/main/shell/TopMenuRoutes.cpp" "${CMAKE_SOURCE_DIR}/main/catalogue/ProductSearchRoutes.cpp"
  "${CMAKE_SOURCE_DIR}/kapa1man/Kapa1ManController.cpp"
  LIBS brixo_core CORPUS "${CMAKE_CURRENT_LIST_DIR}/corpus/outside")
