# The libFuzzer targets of the design readers, built with clang when it is
# there (the test command itself builds with gcc), on the readers' sources
# compiled once with the sanitizers. Each runs a fixed number of inputs
# from its checked-in corpus, with a fixed seed, as a CTest test.
find_program(TES_CLANGXX NAMES clang++ clang++-14)
if(TES_CLANGXX AND NOT TES_SANITIZE)
  find_package(LibXml2 REQUIRED)
  find_package(Boost REQUIRED)
  file(GLOB design_format_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/pipeline/formats/*.cpp)
  set(design_reader_sources
      ${CMAKE_SOURCE_DIR}/pipeline/design_reader.cpp
      ${CMAKE_SOURCE_DIR}/pipeline/design_decimal.cpp
      ${CMAKE_SOURCE_DIR}/pipeline/design_checks.cpp
      ${CMAKE_SOURCE_DIR}/pipeline/design_source.cpp
      ${CMAKE_SOURCE_DIR}/pipeline/private_temp_file.cpp
      ${CMAKE_SOURCE_DIR}/pipeline/signal_wait.cpp
      ${CMAKE_SOURCE_DIR}/platform/files/file_io.cpp
      ${CMAKE_SOURCE_DIR}/pipeline/design_bounds.cpp
      ${CMAKE_SOURCE_DIR}/pipeline/arc_geometry.cpp
      ${design_format_sources})
  file(GLOB design_fuzz_headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/pipeline/design_*.h
       ${CMAKE_SOURCE_DIR}/pipeline/arc_geometry.h ${CMAKE_SOURCE_DIR}/pipeline/signal_wait.h ${CMAKE_SOURCE_DIR}/pipeline/formats/*.h
       ${CMAKE_CURRENT_LIST_DIR}/fuzz/two_pass_check.h ${CMAKE_SOURCE_DIR}/platform/trim_space.h
       ${CMAKE_SOURCE_DIR}/platform/files/file_io.h)
  set(design_fuzz_includes -I${CMAKE_SOURCE_DIR} -I${CMAKE_SOURCE_DIR}/include)
  foreach(dir ${LIBXML2_INCLUDE_DIRS} ${DXFLIB_INCLUDE_DIR} ${Boost_INCLUDE_DIRS})
    if(NOT dir STREQUAL "/usr/include")
      list(APPEND design_fuzz_includes -I${dir})
    endif()
  endforeach()

  # The readers' sources are compiled once, an object each (with the
  # compiler's own dependency file), and linked into every fuzzer: a change
  # to one reader recompiles that file, not every fuzzer's whole program.
  set(fuzz_flags -std=c++20 -O1 -g -fsanitize=address,undefined -fno-sanitize-recover=undefined)
  set(design_fuzz_objects)
  foreach(source ${design_reader_sources})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${source})
    string(REPLACE "/" "_" object_name ${rel})
    set(object ${CMAKE_CURRENT_BINARY_DIR}/design_fuzz_objects/${object_name}.o)
    add_custom_command(
      OUTPUT ${object}
      COMMAND ${CMAKE_CXX_COMPILER_LAUNCHER} ${TES_CLANGXX} ${fuzz_flags} -fsanitize=fuzzer-no-link
              ${design_fuzz_includes} -MD -MF ${object}.d -c ${source} -o ${object}
      DEPENDS ${source}
      DEPFILE ${object}.d
      COMMENT "Compiling ${rel} for the design fuzzers"
      VERBATIM)
    list(APPEND design_fuzz_objects ${object})
  endforeach()

  # tes_design_fuzzer(NAME TEST TARGET_SOURCE CORPUS_DIR MAX_LEN RUNS [COMPILE FLAGS...])
  function(tes_design_fuzzer name test target_source corpus max_len runs)
    file(GLOB corpus_files CONFIGURE_DEPENDS ${corpus}/*)
    list(JOIN corpus_files "," seeds)
    set(binary ${CMAKE_CURRENT_BINARY_DIR}/${name})
    add_custom_command(
      OUTPUT ${binary}
      COMMAND ${TES_CLANGXX} ${fuzz_flags} -fsanitize=fuzzer
              ${ARGN} ${design_fuzz_includes} ${target_source} ${design_fuzz_objects} ${LIBXML2_LIBRARIES}
              ${DXFLIB_LIBRARY} -o ${binary}
      DEPENDS ${target_source} ${design_fuzz_objects} ${design_fuzz_headers}
      COMMENT "Building the libFuzzer target ${name}"
      VERBATIM)
    add_custom_target(${name}_target ALL DEPENDS ${binary})
    # The seeds are given as files, so the run never writes into the corpus.
    add_test(NAME ${test} COMMAND ${binary} -runs=${runs} -seed=1 -max_len=${max_len} -seed_inputs=${seeds})
    set_tests_properties(${test} PROPERTIES TIMEOUT 300)
  endfunction()

  tes_design_fuzzer(fuzz_design apps_design_fuzz ${CMAKE_CURRENT_LIST_DIR}/fuzz/fuzz_design_target.cpp
                    ${CMAKE_CURRENT_LIST_DIR}/fuzz/corpus 1024 40000)
  tes_design_fuzzer(fuzz_hpgl apps_hpgl_fuzz ${CMAKE_CURRENT_LIST_DIR}/fuzz/fuzz_hpgl_target.cpp
                    ${CMAKE_CURRENT_LIST_DIR}/fuzz/hpgl_corpus 1024 40000)
  tes_design_fuzzer(fuzz_svg apps_svg_fuzz ${CMAKE_CURRENT_LIST_DIR}/fuzz/fuzz_document_target.cpp
                    ${CMAKE_CURRENT_LIST_DIR}/fuzz/svg_corpus 4096 10000 -DTES_FUZZ_NAME="fuzz.svg")
  tes_design_fuzzer(fuzz_dxf apps_dxf_fuzz ${CMAKE_CURRENT_LIST_DIR}/fuzz/fuzz_document_target.cpp
                    ${CMAKE_CURRENT_LIST_DIR}/fuzz/dxf_corpus 4096 10000 -DTES_FUZZ_NAME="fuzz.dxf")
endif()
