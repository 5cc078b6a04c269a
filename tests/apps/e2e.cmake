# The end-to-end tests run the built tesout program as a separate process,
# and the serial one talks to the shared pseudo-terminal device simulator
# (tests/support).
if(TARGET test_apps)
  add_dependencies(test_apps tesout_cli)
  target_compile_definitions(test_apps PRIVATE TES_HAVE_SERIAL_SIMULATOR=1)
endif()
