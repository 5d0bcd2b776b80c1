# One static library per source folder: every .cpp/.h in it is picked up, so adding a
# file needs no edit here. Precompiled headers keep the Qt includes out of each compile.
set(VS_PCH_CORE ${CMAKE_SOURCE_DIR}/cmake/pch_core.h)
set(VS_PCH_WIDGETS ${CMAKE_SOURCE_DIR}/cmake/pch_widgets.h)

# Unity builds: each library and test executable compiles its sources a batch at a time, so
# the Qt headers, inline functions and templates are compiled once per batch, not once per
# file. A batch of 8 keeps an edit to one file to a rebuild of a few; scripts/test, which
# builds from cold, takes 32 (every batch of 8 lies within one of 32, so whatever compiles
# there compiles here). Files of one target share a batch, so their file-local names (anonymous
# namespaces, statics, file-scope using, macros) must differ: give a clashing helper a name
# of its own, or, failing that, keep the file out of the batches in its folder's
# CMakeLists.txt:
#   set_source_files_properties(Odd.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# VS_UNITY_BATCH=0 shows every clash at once.
option(VS_UNITY "Compile sources in batches (unity build)" ON)
set(VS_UNITY_BATCH 8 CACHE STRING "Source files per unity batch; 0 puts a whole target in one")
function(vs_unity target)
  if(VS_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VS_UNITY_BATCH})
    # GCC takes a source included into a batch for a header, and warns where a class uses a
    # type from the file's anonymous namespace, which in a source file is fine.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# Globbed sources added after configuring are not in moc's own dependency file, so moc
# would skip a new file: when a target's list of sources changes, drop its moc timestamp.
function(vs_moc_follows_sources target sources)
  set(_list "${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt")
  set(_old "")
  if(EXISTS "${_list}")
    file(READ "${_list}" _old)
  endif()
  if(NOT _old STREQUAL "${sources}")
    file(WRITE "${_list}" "${sources}")
    file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
  endif()
endfunction()

# The fuzzers are guided by coverage of the libraries they link and of their own code. Tests
# go without it, which makes them quicker to compile and to run.
function(vs_fuzz_coverage target)
  if(VS_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# One precompiled header of each kind serves every library: with debug information one is
# some 400 MB and takes a core a quarter of a minute, so one per library cost a build 12 GB
# and minutes. Every library is compiled with the same flags; the definitions they add (the
# Qt modules each links) are read by no header in it.
function(vs_pch_holder name header)
  add_library(${name} OBJECT ${CMAKE_SOURCE_DIR}/cmake/pch_holder.cpp)
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_precompile_headers(${name} PRIVATE ${header})
  vs_fuzz_coverage(${name})
endfunction()
vs_pch_holder(vs_pch_core ${VS_PCH_CORE} Qt6::Core Qt6::Network Qt6::Xml)
vs_pch_holder(vs_pch_widgets ${VS_PCH_WIDGETS} Qt6::Core Qt6::Network Qt6::Xml Qt6::Gui Qt6::Widgets)

# A benchmark or fuzz area is compiled with the flags of the library it links first, so the
# precompiled header that library uses serves it as well.
function(vs_library_pch target library)
  vs_fuzz_coverage(${target})
  get_target_property(_holder ${library} PRECOMPILE_HEADERS_REUSE_FROM)
  if(_holder)
    target_precompile_headers(${target} REUSE_FROM ${_holder})
  else()
    target_precompile_headers(${target} REUSE_FROM vs_pch_core)
  endif()
endfunction()

function(vs_library name)
  cmake_parse_arguments(ARG "WIDGETS" "" "LINK" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB_RECURSE _cpp CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # A subfolder with a CMakeLists.txt of its own is a library of its own.
  file(GLOB_RECURSE _own CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(_list IN LISTS _own)
    get_filename_component(_dir "${_list}" DIRECTORY)
    list(FILTER _src EXCLUDE REGEX "^${_dir}/")
    list(FILTER _cpp EXCLUDE REGEX "^${_dir}/")
  endforeach()
  if(NOT _cpp)
    # A library still made of headers alone.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LINK})
    return()
  endif()
  add_library(${name} STATIC ${_src})
  vs_moc_follows_sources(${name} "${_src}")
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
  vs_unity(${name})
  if(ARG_WIDGETS)
    target_precompile_headers(${name} REUSE_FROM vs_pch_widgets)
  else()
    target_precompile_headers(${name} REUSE_FROM vs_pch_core)
  endif()
  vs_fuzz_coverage(${name})
endfunction()

# The sanitizers' settings every test runs under: stop at the first report, and pass over the
# known leaks of the system libraries. Each test is given them (so ctest run directly reports as
# the test command does); sanitizers.env in the build folder exports them for a test executable
# or fuzz target run by hand ("set -a; . build-test/sanitizers.env").
# GLib's slice allocator keeps a cache of its own in each thread (2,032 bytes), freed only by the
# thread's last clean-up: a thread of Qt's that is still ending as the process ends (QThread::wait
# returns before its thread is gone) is caught by the leak check at exit between the two. Plain
# malloc, as GLib advises for memory checkers, keeps no such cache.
set(VS_ASAN_OPTIONS "halt_on_error=1:detect_leaks=1:abort_on_error=0")
set(VS_SANITIZER_ENVIRONMENT
  "G_SLICE=always-malloc"
  "ASAN_OPTIONS=${VS_ASAN_OPTIONS}"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/lsan.supp:print_suppressions=0"
  "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
set(_sanitizer_lines "")
foreach(_setting IN LISTS VS_SANITIZER_ENVIRONMENT)
  string(REGEX REPLACE "^([A-Z_]+)=(.*)$" "\\1='\\2'\n" _line "${_setting}")
  string(APPEND _sanitizer_lines "${_line}")
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/sanitizers.env CONTENT "${_sanitizer_lines}" @ONLY)

# One Qt Test executable per area: every *_test.cpp under tests/<area> registers its
# test classes with VS_TEST and the shared main runs them all. Every area loads the
# precompiled widget header of the test library (tests/CMakeLists.txt): it is compiled with
# the same flags, and the areas' own definitions (Qt modules) are read by no header in it.
# LAUNCHER: a command the test executable is run under (with its arguments); ARGS: the
# executable's own arguments (vs_test_part).
function(vs_test_area area)
  # WIDGETS is accepted and changes nothing: every area loads the widget header.
  cmake_parse_arguments(ARG "WIDGETS" "" "LINK;LAUNCHER;ARGS" ${ARGN})
  string(REPLACE "/" "_" _name "${area}")
  set(_target tests_${_name})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${area}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${area}/*.h)
  if(NOT _src)
    return()
  endif()
  find_program(VS_DBUS_RUN_SESSION dbus-run-session REQUIRED)
  add_executable(${_target} ${_src})
  vs_moc_follows_sources(${_target} "${_src}")
  target_link_libraries(${_target} PRIVATE vs_testsupport ${ARG_LINK})
  vs_unity(${_target})
  target_precompile_headers(${_target} REUSE_FROM vs_testsupport)
  # Each area runs on a session bus of its own, innermost so that it lies in the area's network
  # namespace: without one Qt's desktop theme has libdbus start a bus, which forks, and the forked
  # child can wait for ever in the sanitizer's allocator.
  add_test(NAME ${area} COMMAND ${ARG_LAUNCHER} ${VS_DBUS_RUN_SESSION} -- $<TARGET_FILE:${_target}> ${ARG_ARGS})
  # An area that needs other sanitizer settings appends its own after these, which then hold.
  set_tests_properties(${area} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VESTRO_RESOURCES=${CMAKE_SOURCE_DIR}/resources;VS_TEST_SUPPORT=${CMAKE_SOURCE_DIR}/tests/support;VS_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output;${VS_SANITIZER_ENVIRONMENT}"
    TIMEOUT 900)
endfunction()

# Part of an area's executable run as a test of its own, "area/part", with the area's environment
# and bound (an area without a launcher): a long area runs in parts beside each other, each well
# inside its bound on busy processors. ARGS: the executable's arguments ("-class Name");
# ENVIRONMENT: settings added to the area's.
function(vs_test_part area part)
  cmake_parse_arguments(ARG "" "" "ARGS;ENVIRONMENT" ${ARGN})
  string(REPLACE "/" "_" _target "tests_${area}")
  if(NOT TARGET ${_target})
    return()
  endif()
  get_test_property(${area} ENVIRONMENT _environment)
  get_test_property(${area} TIMEOUT _timeout)
  add_test(NAME ${area}/${part} COMMAND ${VS_DBUS_RUN_SESSION} -- $<TARGET_FILE:${_target}> ${ARG_ARGS})
  set_tests_properties(${area}/${part} PROPERTIES ENVIRONMENT "${_environment};${ARG_ENVIRONMENT}" TIMEOUT ${_timeout})
endfunction()

# An area that shows web pages: the engine's sandbox cannot start as root, and its own code frees
# some objects through a base of another size, which the sanitizer would stop at. The leak check
# stays on: the engine's own allocations are passed over by its modules (tests/support/lsan.supp).
function(vs_test_shows_web_pages area)
  set_property(TEST ${area} APPEND PROPERTY ENVIRONMENT
    "QTWEBENGINE_DISABLE_SANDBOX=1" "ASAN_OPTIONS=${VS_ASAN_OPTIONS}:new_delete_type_mismatch=0")
endfunction()

# Benchmarks: one QBENCHMARK executable per area, run by hand.
function(vs_bench_area area)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  string(REPLACE "/" "_" _name "${area}")
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${area}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(bench_${_name} ${_src})
  vs_moc_follows_sources(bench_${_name} "${_src}")
  target_link_libraries(bench_${_name} PRIVATE vs_testsupport ${ARG_LINK})
  vs_unity(bench_${_name})
  list(GET ARG_LINK 0 _library)
  vs_library_pch(bench_${_name} ${_library})
endfunction()

# Fuzz targets: each fuzz/<area>/<Name>.cpp defines LLVMFuzzerTestOneInput (and, if it needs
# one, LLVMFuzzerInitialize) and is run as fuzz_<Name>; its seed corpus lives in
# fuzz/corpus/<Name>/. The targets of an area share one executable, fuzzers_<area>, so the
# libraries are linked once per area: each file's entry points are renamed as it is compiled,
# and fuzz_<Name> is a link to the executable, which runs the target it is started as.
function(vs_fuzz_area area)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${area}/*.cpp)
  if(NOT _src)
    return()
  endif()
  set(_exe fuzzers_${area})
  set(VS_FUZZ_DECLARATIONS "")
  set(VS_FUZZ_TABLE "")
  set(_links "")
  set(_names "")
  foreach(_file ${_src})
    get_filename_component(_stem ${_file} NAME_WE)
    set_property(SOURCE ${_file} APPEND PROPERTY COMPILE_DEFINITIONS
      LLVMFuzzerTestOneInput=VsFuzzRun_${_stem} LLVMFuzzerInitialize=VsFuzzInitialize_${_stem})
    string(APPEND VS_FUZZ_DECLARATIONS
      "int VsFuzzRun_${_stem}(const uint8_t*, size_t);\n"
      "__attribute__((weak)) int VsFuzzInitialize_${_stem}(int*, char***);\n")
    string(APPEND VS_FUZZ_TABLE "    {\"${_stem}\", VsFuzzRun_${_stem}, VsFuzzInitialize_${_stem}},\n")
    list(APPEND _links COMMAND ${CMAKE_COMMAND} -E create_symlink ${_exe} fuzz_${_stem})
    list(APPEND _names fuzz_${_stem})
  endforeach()
  # A link left by a target since removed would start the executable as nothing it runs.
  file(GLOB _old LIST_DIRECTORIES false ${CMAKE_CURRENT_BINARY_DIR}/fuzz_*)
  foreach(_link ${_old})
    get_filename_component(_name ${_link} NAME)
    if(IS_SYMLINK ${_link} AND NOT _name IN_LIST _names)
      file(READ_SYMLINK ${_link} _to)
      if(_to STREQUAL _exe)
        file(REMOVE ${_link})
      endif()
    endif()
  endforeach()
  configure_file(${CMAKE_SOURCE_DIR}/cmake/FuzzDispatch.cpp.in ${CMAKE_CURRENT_BINARY_DIR}/${_exe}_dispatch.cpp @ONLY)
  add_executable(${_exe} ${_src} ${CMAKE_CURRENT_BINARY_DIR}/${_exe}_dispatch.cpp)
  target_link_libraries(${_exe} PRIVATE ${ARG_LINK})
  target_link_options(${_exe} PRIVATE -fsanitize=fuzzer)
  list(GET ARG_LINK 0 _library)
  vs_library_pch(${_exe} ${_library})
  add_custom_command(TARGET ${_exe} POST_BUILD ${_links} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} VERBATIM)
endfunction()
