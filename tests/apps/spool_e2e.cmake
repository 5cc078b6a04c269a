# The spooled end-to-end test runs the spooler program that tesout starts.
if(TARGET test_apps AND TARGET tesout_spooler)
  add_dependencies(test_apps tesout_spooler)
endif()
