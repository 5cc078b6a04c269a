# The printer device tests run private CUPS servers and ask them about their
# jobs through libcups.
if(TARGET test_transport AND CUPS_LIBRARY)
  target_link_libraries(test_transport PRIVATE ${CUPS_LIBRARY})
endif()
