# The recording driver library of the transform, primitive and tiling tests:
# a device driver that logs the slot calls it receives.
add_library(transform_recorder MODULE ${CMAKE_CURRENT_LIST_DIR}/transform_recorder/recorder.cpp)
target_include_directories(transform_recorder PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_LIST_DIR}/transform_recorder)
set_target_properties(transform_recorder PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden)
if(TARGET test_generic)
  add_dependencies(test_generic transform_recorder)
  target_compile_definitions(test_generic PRIVATE TRANSFORM_RECORDER_PATH="$<TARGET_FILE:transform_recorder>")
endif()
