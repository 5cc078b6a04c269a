# The libFuzzer target of the command path, built with clang when it is
# there (the test command itself builds with gcc). It compiles the generic
# driver's sources itself with the sanitizers and runs a fixed number of
# inputs as a CTest test.
find_program(TES_CLANGXX NAMES clang++ clang++-14)
if(TES_CLANGXX AND NOT TES_SANITIZE)
  set(fuzz_dir ${CMAKE_CURRENT_LIST_DIR})
  set(fuzz_sources
      ${fuzz_dir}/fuzz/fuzz_generic_target.cpp
      ${fuzz_dir}/support/fuzz_input.cpp
      ${fuzz_dir}/support/format_reference.cpp
      ${CMAKE_SOURCE_DIR}/base/safe_format.cpp
      ${CMAKE_SOURCE_DIR}/base/safe_format_numbers.cpp
      ${CMAKE_SOURCE_DIR}/generic/backslash.cpp
      ${CMAKE_SOURCE_DIR}/generic/template_scale.cpp
      ${CMAKE_SOURCE_DIR}/generic/format_command.cpp
      ${CMAKE_SOURCE_DIR}/generic/send_command.cpp
      ${CMAKE_SOURCE_DIR}/generic/translation_batch.cpp
      ${CMAKE_SOURCE_DIR}/generic/generic_config.cpp
      ${CMAKE_SOURCE_DIR}/generic/variable_table.cpp
      ${CMAKE_SOURCE_DIR}/generic/read_generic_setup.cpp
      ${CMAKE_SOURCE_DIR}/generic/device_settings.cpp
      ${CMAKE_SOURCE_DIR}/base/setting_numbers.cpp
      ${CMAKE_SOURCE_DIR}/generic/device_setting_table.cpp
      ${CMAKE_SOURCE_DIR}/generic/template_check.cpp
      ${CMAKE_SOURCE_DIR}/generic/read_generic_variables.cpp
      ${CMAKE_SOURCE_DIR}/generic/load_templates.cpp
      ${CMAKE_SOURCE_DIR}/generic/unit_scale.cpp
      ${CMAKE_SOURCE_DIR}/generic/command_lines.cpp
      ${CMAKE_SOURCE_DIR}/transport/current_record.cpp
      ${CMAKE_SOURCE_DIR}/host/host.cpp)
  file(GLOB fuzz_headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/generic/*.h ${fuzz_dir}/support/*.h)
  set(fuzz_binary ${CMAKE_CURRENT_BINARY_DIR}/fuzz_generic)
  add_custom_command(
    OUTPUT ${fuzz_binary}
    COMMAND ${TES_CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
            -I${CMAKE_SOURCE_DIR} -I${CMAKE_SOURCE_DIR}/include -I${fuzz_dir} ${fuzz_sources} -o ${fuzz_binary}
    DEPENDS ${fuzz_sources} ${fuzz_headers}
    COMMENT "Building the libFuzzer target of the command path"
    VERBATIM)
  add_custom_target(fuzz_generic_target ALL DEPENDS ${fuzz_binary})
  add_test(NAME generic_fuzz COMMAND ${fuzz_binary} -runs=200000 -seed=1 -max_len=300)
  set_tests_properties(generic_fuzz PROPERTIES TIMEOUT 300)
endif()
