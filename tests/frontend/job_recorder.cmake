# The recording driver library of the job tests.
add_library(job_recorder MODULE ${CMAKE_CURRENT_SOURCE_DIR}/frontend/job_recorder/job_recorder.cpp)
set_target_properties(job_recorder PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden)
if(TARGET test_frontend)
  add_dependencies(test_frontend job_recorder)
  target_compile_definitions(test_frontend PRIVATE JOB_RECORDER_PATH="$<TARGET_FILE:job_recorder>")
endif()
