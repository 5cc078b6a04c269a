# Small driver libraries for the driver loading tests, built as loadable
# modules into one folder, plus a file there that is not a library at all.
set(TES_LOADER_DRIVER_DIR ${CMAKE_CURRENT_BINARY_DIR}/loader_drivers)
file(GLOB loader_driver_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/frontend/drivers/*.cpp)
foreach(src ${loader_driver_sources})
  get_filename_component(driver ${src} NAME_WE)
  add_library(loader_driver_${driver} MODULE ${src})
  set_target_properties(loader_driver_${driver} PROPERTIES
      PREFIX "" OUTPUT_NAME ${driver} LIBRARY_OUTPUT_DIRECTORY ${TES_LOADER_DRIVER_DIR}
      CXX_VISIBILITY_PRESET hidden)
  if(TARGET test_frontend)
    add_dependencies(test_frontend loader_driver_${driver})
  endif()
endforeach()
file(WRITE ${TES_LOADER_DRIVER_DIR}/not_a_library.so "This file is not a shared object.\n")
if(TARGET test_frontend)
  target_compile_definitions(test_frontend PRIVATE TES_LOADER_DRIVER_DIR="${TES_LOADER_DRIVER_DIR}")
endif()
