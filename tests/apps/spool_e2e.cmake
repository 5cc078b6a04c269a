# The spooled end-to-end test runs the spooler program that tesout starts;
# the spooler's own parts are tested from its library.
if(TARGET test_apps AND TARGET tesout_spooler)
  add_dependencies(test_apps tesout_spooler)
  target_link_libraries(test_apps PRIVATE tesout_spooler_app)
endif()
