# The tiling tests drive the recording driver library of tests/generic.
if(TARGET test_jobcontrol AND TARGET transform_recorder)
  add_dependencies(test_jobcontrol transform_recorder)
  target_compile_definitions(test_jobcontrol PRIVATE TRANSFORM_RECORDER_PATH="$<TARGET_FILE:transform_recorder>")
endif()
