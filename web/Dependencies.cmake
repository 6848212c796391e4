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
