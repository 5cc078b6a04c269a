if(TARGET test_apps)
  target_link_libraries(test_apps PRIVATE tesout_app_code)
endif()
# Pictures of an independent SVG renderer are read with libpng.
find_package(PNG)
if(TARGET test_apps AND PNG_FOUND)
  target_link_libraries(test_apps PRIVATE PNG::PNG)
endif()
