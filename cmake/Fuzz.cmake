# Fuzz targets: a function LLVMFuzzerTestOneInput(data, size) over bytes that
# come from outside (a file, a host message, the command line).
#
#   add_fuzz_target(record_format RecordFormatFuzz.cpp LIBRARIES sudoku_lib CORPUS corpus)
#
# builds the executable `fuzz_record_format` and adds the ctest test
# `fuzz.record_format`, which runs every file of the seed corpus once. With clang
# (libFuzzer available) the target is a libFuzzer binary with AddressSanitizer
# and UndefinedBehaviorSanitizer; with any other compiler a small replay main
# takes libFuzzer's place, so the corpus still runs in every build. The fuzz
# build of scripts/fuzz.sh (SUDOKU_FUZZ=ON) instruments all code for coverage.
include_guard(GLOBAL)
include(CheckCXXSourceCompiles)

option(SUDOKU_FUZZ "Instrument all code for libFuzzer (clang), as scripts/fuzz.sh builds it" OFF)

set(SUDOKU_FUZZ_SANITIZERS "fuzzer,address,undefined")
set(SUDOKU_LIBFUZZER OFF)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(CMAKE_REQUIRED_FLAGS "-fsanitize=${SUDOKU_FUZZ_SANITIZERS}")
  set(CMAKE_REQUIRED_LINK_OPTIONS "-fsanitize=${SUDOKU_FUZZ_SANITIZERS}")
  check_cxx_source_compiles([[
    #include <cstddef>
    #include <cstdint>
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
  ]] SUDOKU_HAVE_LIBFUZZER)
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(SUDOKU_HAVE_LIBFUZZER)
    set(SUDOKU_LIBFUZZER ON)
  endif()
endif()

if(SUDOKU_FUZZ)
  if(NOT SUDOKU_LIBFUZZER)
    message(FATAL_ERROR "SUDOKU_FUZZ needs clang with libFuzzer (-fsanitize=fuzzer)")
  endif()
  # Every library gets coverage feedback and the sanitizer checks; only the
  # fuzz targets link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

set(SUDOKU_FUZZ_SUPPORT_DIR ${CMAKE_CURRENT_LIST_DIR}/../tests/fuzz)
set(SUDOKU_FUZZ_REPLAY_MAIN ${SUDOKU_FUZZ_SUPPORT_DIR}/FuzzReplayMain.cpp)
set(SUDOKU_FUZZ_LSAN_SUPPRESSIONS ${CMAKE_CURRENT_LIST_DIR}/../tests/sanitizer/lsan.supp)

# Every fuzz executable, for `cmake --build . --target fuzz_targets`.
if(NOT TARGET fuzz_targets)
  add_custom_target(fuzz_targets)
endif()

# add_fuzz_target(NAME source... [LIBRARIES lib...] [INCLUDES dir...] CORPUS dir)
# CORPUS is relative to the calling folder and must hold at least one file.
function(add_fuzz_target name)
  cmake_parse_arguments(PARSE_ARGV 1 FUZZ "" "CORPUS" "LIBRARIES;INCLUDES")
  if(NOT FUZZ_CORPUS)
    message(FATAL_ERROR "add_fuzz_target(${name}): a CORPUS folder is required")
  endif()
  get_filename_component(corpus ${FUZZ_CORPUS} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(target fuzz_${name})
  add_executable(${target} ${FUZZ_UNPARSED_ARGUMENTS})
  target_link_libraries(${target} PRIVATE ${FUZZ_LIBRARIES})
  target_include_directories(${target} PRIVATE ${SUDOKU_FUZZ_SUPPORT_DIR} ${FUZZ_INCLUDES})
  add_dependencies(fuzz_targets ${target})
  if(SUDOKU_LIBFUZZER)
    target_compile_options(${target} PRIVATE -fsanitize=${SUDOKU_FUZZ_SANITIZERS} -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=${SUDOKU_FUZZ_SANITIZERS})
    # -runs=0: execute the seed corpus, generate nothing.
    add_test(NAME fuzz.${name} COMMAND ${target} -runs=0 ${corpus})
    set_tests_properties(fuzz.${name} PROPERTIES ENVIRONMENT
      "LSAN_OPTIONS=suppressions=${SUDOKU_FUZZ_LSAN_SUPPRESSIONS}:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  else()
    target_sources(${target} PRIVATE ${SUDOKU_FUZZ_REPLAY_MAIN})
    add_test(NAME fuzz.${name} COMMAND ${target} ${corpus})
  endif()
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 120)
  # scripts/fuzz.sh finds every target here: its binary, then its seed corpus.
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz/${name}.target
       CONTENT "$<TARGET_FILE:${target}>\n${corpus}\n")
endfunction()
