# What the web build takes from outside, all built here with em++: Debian's
# jsoncpp source (scripts/install-deps.sh unpacks it) and the JDK's jni.h,
# whose types the native entry points are declared with (a page has no JVM:
# the web host calls them directly).
set(SUDOKU_WEB_DEPS "$ENV{SUDOKU_WEB_DEPS}")
if(NOT SUDOKU_WEB_DEPS)
  set(SUDOKU_WEB_DEPS /opt/sudoku-web)
endif()
set(JSONCPP_SOURCE_DIR ${SUDOKU_WEB_DEPS}/jsoncpp-1.9.5 CACHE PATH "jsoncpp's source, as Debian ships it")
if(NOT EXISTS ${JSONCPP_SOURCE_DIR}/src/lib_json/json_value.cpp)
  message(FATAL_ERROR "no jsoncpp source in ${JSONCPP_SOURCE_DIR}: run scripts/install-deps.sh")
endif()
add_library(jsoncpp_web STATIC
  ${JSONCPP_SOURCE_DIR}/src/lib_json/json_reader.cpp
  ${JSONCPP_SOURCE_DIR}/src/lib_json/json_value.cpp
  ${JSONCPP_SOURCE_DIR}/src/lib_json/json_writer.cpp)
target_include_directories(jsoncpp_web SYSTEM PUBLIC ${JSONCPP_SOURCE_DIR}/include)
# Not our code: its own warnings are not ours to fail on.
target_compile_options(jsoncpp_web PRIVATE -w)
add_library(PkgConfig::JSONCPP ALIAS jsoncpp_web)

find_program(_javac javac)
if(NOT _javac)
  message(FATAL_ERROR "no JDK (javac) for jni.h: run scripts/install-deps.sh")
endif()
get_filename_component(_javac_real ${_javac} REALPATH)
get_filename_component(_jdk_bin ${_javac_real} DIRECTORY)
get_filename_component(_jdk_home ${_jdk_bin} DIRECTORY)
set(JNI_INCLUDE_DIRS ${_jdk_home}/include ${_jdk_home}/include/linux)

# One thread: the page's. Nothing is linked for threads.
add_library(Threads::Threads INTERFACE IMPORTED)

# libsodium for the lobby's sealing: Debian's source (scripts/install-deps.sh
# unpacks it with Debian's patches), every C file of it, with the settings
# its own build gives WebAssembly (no assembly, no threads); its randomness in
# the page is the browser's crypto.getRandomValues.
set(SODIUM_SOURCE_DIR ${SUDOKU_WEB_DEPS}/libsodium-1.0.18 CACHE PATH "libsodium's source, as Debian ships it")
if(NOT EXISTS ${SODIUM_SOURCE_DIR}/src/libsodium/include/sodium.h)
  message(FATAL_ERROR "no libsodium source in ${SODIUM_SOURCE_DIR}: run scripts/install-deps.sh")
endif()
file(GLOB_RECURSE SODIUM_WEB_SOURCES ${SODIUM_SOURCE_DIR}/src/libsodium/*.c)
set(SODIUM_GENERATED_DIR ${CMAKE_BINARY_DIR}/libsodium-include)
set(VERSION 1.0.18)
set(SODIUM_LIBRARY_VERSION_MAJOR 10)
set(SODIUM_LIBRARY_VERSION_MINOR 3)
set(SODIUM_LIBRARY_MINIMAL_DEF "")
configure_file(${SODIUM_SOURCE_DIR}/src/libsodium/include/sodium/version.h.in
               ${SODIUM_GENERATED_DIR}/sodium/version.h @ONLY)
# Beside it, the one header it includes.
configure_file(${SODIUM_SOURCE_DIR}/src/libsodium/include/sodium/export.h
               ${SODIUM_GENERATED_DIR}/sodium/export.h COPYONLY)
add_library(sodium_web STATIC ${SODIUM_WEB_SOURCES})
target_include_directories(sodium_web SYSTEM PUBLIC ${SODIUM_GENERATED_DIR} ${SODIUM_SOURCE_DIR}/src/libsodium/include)
target_include_directories(sodium_web PRIVATE ${SODIUM_GENERATED_DIR}/sodium ${SODIUM_SOURCE_DIR}/src/libsodium/include/sodium)
target_compile_definitions(sodium_web PUBLIC SODIUM_STATIC=1 PRIVATE CONFIGURED=1 NATIVE_LITTLE_ENDIAN=1)
target_compile_options(sodium_web PRIVATE -w)
add_library(PkgConfig::SODIUM ALIAS sodium_web)
