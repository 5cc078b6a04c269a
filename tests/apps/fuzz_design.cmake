# The libFuzzer target of the design reader, built with clang when it is
# there (the test command itself builds with gcc). It compiles the reader's
# sources itself with the sanitizers and runs a fixed number of inputs from
# the checked-in corpus, with a fixed seed, as a CTest test.
find_program(TES_CLANGXX NAMES clang++ clang++-14)
if(TES_CLANGXX AND NOT TES_SANITIZE)
  set(design_fuzz_sources
      ${CMAKE_CURRENT_LIST_DIR}/fuzz/fuzz_design_target.cpp
      ${CMAKE_SOURCE_DIR}/apps/tesout/design_reader.cpp
      ${CMAKE_SOURCE_DIR}/apps/tesout/design_decimal.cpp
      ${CMAKE_SOURCE_DIR}/apps/tesout/design_checks.cpp
      ${CMAKE_SOURCE_DIR}/apps/tesout/design_source.cpp
      ${CMAKE_SOURCE_DIR}/apps/tesout/design_bounds.cpp
      ${CMAKE_SOURCE_DIR}/apps/tesout/arc_geometry.cpp)
  file(GLOB design_fuzz_headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/apps/tesout/design_*.h
       ${CMAKE_SOURCE_DIR}/apps/tesout/arc_geometry.h)
  file(GLOB design_fuzz_corpus CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/fuzz/corpus/*)
  list(JOIN design_fuzz_corpus "," design_fuzz_seeds)
  set(design_fuzz_binary ${CMAKE_CURRENT_BINARY_DIR}/fuzz_design)
  add_custom_command(
    OUTPUT ${design_fuzz_binary}
    COMMAND ${TES_CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
            -I${CMAKE_SOURCE_DIR} ${design_fuzz_sources} -o ${design_fuzz_binary}
    DEPENDS ${design_fuzz_sources} ${design_fuzz_headers}
    COMMENT "Building the libFuzzer target of the design reader"
    VERBATIM)
  add_custom_target(fuzz_design_target ALL DEPENDS ${design_fuzz_binary})
  # The seeds are given as files, so the run never writes into the corpus.
  add_test(NAME apps_design_fuzz
           COMMAND ${design_fuzz_binary} -runs=40000 -seed=1 -max_len=1024 -seed_inputs=${design_fuzz_seeds})
  set_tests_properties(apps_design_fuzz PROPERTIES TIMEOUT 300)
endif()
