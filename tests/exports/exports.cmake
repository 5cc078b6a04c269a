# The export list itself is plain data: compiled into the test, which runs
# on the shared library.
if(TARGET test_exports)
  target_sources(test_exports PRIVATE ${CMAKE_SOURCE_DIR}/exports/export_table.cpp)
endif()
