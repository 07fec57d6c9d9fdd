brixo_add_bench(topwindow SOURCES "${CMAKE_CURRENT_LIST_DIR}/bench_topwindow.cpp" LIBS maker_site brixo_platform)
add_dependencies(bench_topwindow BrixoW NCalendar)
target_compile_definitions(bench_topwindow PRIVATE BRIXOW_PROGRAM="$<TARGET_FILE:BrixoW>"
  NCALENDAR_LIBRARY="$<TARGET_FILE:NCalendar>")
