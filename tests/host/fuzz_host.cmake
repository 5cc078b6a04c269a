# The libFuzzer target of the profile reader, built with clang when it is
# there (the test command itself builds with gcc), with the sanitizers. Its
# test runs a fixed number of mutations of the checked-in corpus (the example
# base's inis) from a fixed seed; new inputs go to a scratch corpus in the
# build tree, so the checked-in one stays as it is.
find_program(TES_CLANGXX NAMES clang++ clang++-14)
if(TES_CLANGXX AND NOT TES_SANITIZE)
  set(host_fuzz_dir ${CMAKE_CURRENT_LIST_DIR})
  set(host_fuzz_sources
      ${host_fuzz_dir}/fuzz/fuzz_profile_target.cpp
      ${CMAKE_SOURCE_DIR}/host/substitute/profile_file.cpp)
  set(host_fuzz_binary ${CMAKE_CURRENT_BINARY_DIR}/fuzz_host_profile)
  set(host_fuzz_scratch ${CMAKE_CURRENT_BINARY_DIR}/fuzz_host_profile_corpus)
  add_custom_command(
    OUTPUT ${host_fuzz_binary}
    COMMAND ${TES_CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
            -I${CMAKE_SOURCE_DIR} -I${CMAKE_SOURCE_DIR}/include ${host_fuzz_sources} -o ${host_fuzz_binary}
    DEPENDS ${host_fuzz_sources} ${CMAKE_SOURCE_DIR}/host/substitute/profile_file.h
    COMMENT "Building the libFuzzer target of the profile reader"
    VERBATIM)
  add_custom_target(fuzz_host_target ALL DEPENDS ${host_fuzz_binary})
  add_test(NAME host_fuzz
           COMMAND sh -c "rm -rf \"$1\" && mkdir -p \"$1\" && exec \"$0\" -runs=20000 -seed=1 -max_len=4096 \"$1\" \"$2\""
                   ${host_fuzz_binary} ${host_fuzz_scratch} ${host_fuzz_dir}/fuzz/corpus)
  set_tests_properties(host_fuzz PROPERTIES TIMEOUT 300)
endif()
