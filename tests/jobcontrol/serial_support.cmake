# The interrogation tests talk to the pseudo-terminal device of the serial tests.
if(TARGET test_jobcontrol)
  target_sources(test_jobcontrol PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/transport/support/serial_fixture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/transport/support/channel_base.cpp)
  target_include_directories(test_jobcontrol PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/transport)
endif()
