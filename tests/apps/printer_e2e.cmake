# The printer device end-to-end tests run private CUPS servers with the
# fixture of the transport tests and ask them about their jobs.
if(TARGET test_apps AND CUPS_LIBRARY)
  target_sources(test_apps PRIVATE ${CMAKE_SOURCE_DIR}/tests/transport/support/private_cupsd.cpp)
  target_include_directories(test_apps PRIVATE ${CMAKE_SOURCE_DIR}/tests/transport)
  target_link_libraries(test_apps PRIVATE ${CUPS_LIBRARY})
  target_compile_definitions(test_apps PRIVATE TES_HAVE_PRIVATE_CUPSD=1)
endif()
