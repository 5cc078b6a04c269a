# The GUI backend's test of a serial job's abort dialog runs the job as the
# transport tests do: their serial fixture joins this program.
target_sources(test_platform PRIVATE
    ${CMAKE_SOURCE_DIR}/tests/transport/support/serial_fixture.cpp
    ${CMAKE_SOURCE_DIR}/tests/transport/support/channel_base.cpp)
target_include_directories(test_platform PRIVATE ${CMAKE_SOURCE_DIR}/tests/transport)
