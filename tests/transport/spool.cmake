# The spooling tests run the built spooler program.
if(TARGET test_transport AND TARGET tesout_spooler)
  add_dependencies(test_transport tesout_spooler)
endif()
