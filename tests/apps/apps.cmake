if(TARGET test_apps)
  target_link_libraries(test_apps PRIVATE tesout_app_code)
endif()
