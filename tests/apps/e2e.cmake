# The end-to-end tests run the built tesout program as a separate process,
# and the serial one talks to the pseudo-terminal device simulator of the
# transport tests.
if(TARGET test_apps)
  add_dependencies(test_apps tesout_cli)
  set(e2e_simulator ${CMAKE_SOURCE_DIR}/tests/transport/support/serial_simulator.cpp)
  if(EXISTS ${e2e_simulator})
    target_sources(test_apps PRIVATE ${e2e_simulator})
    target_include_directories(test_apps PRIVATE ${CMAKE_SOURCE_DIR}/tests/transport)
    target_compile_definitions(test_apps PRIVATE TES_HAVE_SERIAL_SIMULATOR=1)
  endif()
endif()
