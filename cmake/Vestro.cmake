# One static library per source folder: every .cpp/.h in it is picked up, so adding a
# file needs no edit here. Precompiled headers keep the Qt includes out of each compile.
set(VS_PCH_CORE ${CMAKE_SOURCE_DIR}/cmake/pch_core.h)
set(VS_PCH_WIDGETS ${CMAKE_SOURCE_DIR}/cmake/pch_widgets.h)

# Globbed sources added after configuring are not in moc's own dependency file; naming them
# as the moc step's inputs makes a new file's moc run on the next build.
function(vs_moc_follows_sources target sources)
  set_property(TARGET ${target} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS ${sources})
endfunction()

function(vs_library name)
  cmake_parse_arguments(ARG "WIDGETS" "" "LINK" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB_RECURSE _cpp CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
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
  if(ARG_WIDGETS)
    target_precompile_headers(${name} PRIVATE ${VS_PCH_WIDGETS})
  else()
    target_precompile_headers(${name} PRIVATE ${VS_PCH_CORE})
  endif()
endfunction()

# One Qt Test executable per area: every *_test.cpp under tests/<area> registers its
# test classes with VS_TEST and the shared main runs them all.
function(vs_test_area area)
  cmake_parse_arguments(ARG "WIDGETS" "" "LINK" ${ARGN})
  string(REPLACE "/" "_" _name "${area}")
  set(_target tests_${_name})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${area}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${area}/*.h)
  if(NOT _src)
    return()
  endif()
  add_executable(${_target} ${_src})
  vs_moc_follows_sources(${_target} "${_src}")
  target_link_libraries(${_target} PRIVATE vs_testsupport ${ARG_LINK})
  if(ARG_WIDGETS)
    target_precompile_headers(${_target} PRIVATE ${VS_PCH_WIDGETS})
  else()
    target_precompile_headers(${_target} PRIVATE ${VS_PCH_CORE})
  endif()
  add_test(NAME ${area} COMMAND ${_target})
  set_tests_properties(${area} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VESTRO_RESOURCES=${CMAKE_SOURCE_DIR}/resources;VS_TEST_SUPPORT=${CMAKE_SOURCE_DIR}/tests/support;VS_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output"
    TIMEOUT 900)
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
  target_precompile_headers(bench_${_name} PRIVATE ${VS_PCH_CORE})
endfunction()

# Fuzz targets: each fuzz/<area>/<Name>.cpp defines LLVMFuzzerTestOneInput and becomes
# fuzz_<Name>; its seed corpus lives in fuzz/corpus/<Name>/.
function(vs_fuzz_area area)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${area}/*.cpp)
  foreach(_file ${_src})
    get_filename_component(_stem ${_file} NAME_WE)
    add_executable(fuzz_${_stem} ${_file})
    target_link_libraries(fuzz_${_stem} PRIVATE ${ARG_LINK})
    target_link_options(fuzz_${_stem} PRIVATE -fsanitize=fuzzer)
    target_precompile_headers(fuzz_${_stem} PRIVATE ${VS_PCH_CORE})
  endforeach()
endfunction()
