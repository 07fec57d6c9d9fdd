# The guide-book shell's socket: frames of copy-data messages and their text.
brixo_add_fuzz(ebook SOURCES "${CMAKE_CURRENT_LIST_DIR}/ebook_fuzz.cpp"
  "${CMAKE_SOURCE_DIR}/companions/ebookbrixo/CopyDataFrames.cpp"
  "${CMAKE_SOURCE_DIR}/companions/ebookbrixo/EbookReceiver.cpp"
  LIBS brixo_core CORPUS "${CMAKE_CURRENT_LIST_DIR}/corpus/ebook")
