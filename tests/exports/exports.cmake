# The export list itself is plain data: compiled into the test, which runs
# on the shared library, with the decoration rule it is held to.
if(TARGET test_exports)
  target_sources(test_exports PRIVATE ${CMAKE_SOURCE_DIR}/exports/export_table.cpp
                                      ${CMAKE_SOURCE_DIR}/platform/dynlib/dynamic_library.cpp)
endif()
