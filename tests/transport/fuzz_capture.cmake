# The libFuzzer target of the capture decoders and the checked scanner,
# built with clang when it is there and run for a fixed number of inputs
# as a CTest test.
find_program(TES_CLANGXX NAMES clang++ clang++-14)
if(TES_CLANGXX AND NOT TES_SANITIZE)
  set(capture_fuzz_dir ${CMAKE_CURRENT_LIST_DIR})
  set(capture_fuzz_sources
      ${capture_fuzz_dir}/fuzz/fuzz_capture_target.cpp
      ${CMAKE_SOURCE_DIR}/transport/capture_protocol_a.cpp
      ${CMAKE_SOURCE_DIR}/transport/capture_protocol_b.cpp
      ${CMAKE_SOURCE_DIR}/generic/safe_scan.cpp
      ${CMAKE_SOURCE_DIR}/generic/safe_scan_values.cpp)
  set(capture_fuzz_headers
      ${CMAKE_SOURCE_DIR}/transport/capture_parsers.h
      ${CMAKE_SOURCE_DIR}/generic/safe_scan.h
      ${CMAKE_SOURCE_DIR}/generic/safe_scan_parts.h)
  set(capture_fuzz_binary ${CMAKE_CURRENT_BINARY_DIR}/fuzz_capture)
  add_custom_command(
    OUTPUT ${capture_fuzz_binary}
    COMMAND ${TES_CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
            -I${CMAKE_SOURCE_DIR} -I${CMAKE_SOURCE_DIR}/include ${capture_fuzz_sources} -o ${capture_fuzz_binary}
    DEPENDS ${capture_fuzz_sources} ${capture_fuzz_headers}
    COMMENT "Building the libFuzzer target of the capture decoders"
    VERBATIM)
  add_custom_target(fuzz_capture_target ALL DEPENDS ${capture_fuzz_binary})
  add_test(NAME capture_fuzz COMMAND ${capture_fuzz_binary} -runs=200000 -seed=1 -max_len=400)
  set_tests_properties(capture_fuzz PROPERTIES TIMEOUT 300)
endif()
