# The pause and jog tests run jobs on the bench of the job tests.
if(TARGET test_jobcontrol)
  target_sources(test_jobcontrol PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/frontend/support/job_bench.cpp)
  target_include_directories(test_jobcontrol PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/frontend)
  if(TARGET job_recorder)
    add_dependencies(test_jobcontrol job_recorder)
    target_compile_definitions(test_jobcontrol PRIVATE JOB_RECORDER_PATH="$<TARGET_FILE:job_recorder>")
  endif()
endif()
