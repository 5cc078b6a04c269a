# The manager's windows on the GUI backend's screen: the screens of the
# platform tests (Qt's offscreen platform through the module) join this program.
target_sources(test_ncmanager PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform/support/screen.cpp)
target_include_directories(test_ncmanager PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform)
