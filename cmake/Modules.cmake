# he_module(<target> DEPS <libs...>)
#   A static library made of every .cpp in the calling folder (and its subfolders).
#   Include paths are rooted at src/, so code includes "engine/core/GameObject.h".
function(he_module target)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${target} PRIVATE ${HE_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# he_tests(<target> DEPS <libs...>)
#   One GoogleTest program made of every .cpp in the calling folder, run through CTest.
#   NO_LEAK_CHECK: leak detection off (GL drivers leave allocations behind at exit).
#   TIMEOUT <seconds>: each test's limit in CTest (default HE_TEST_TIMEOUT). The default is more
#   than ten times the slowest test's time on two cores under the sanitizers with other load
#   beside it (about 14 s), so that a slow machine is not a failure and a hung test still ends.
set(HE_TEST_TIMEOUT 180 CACHE STRING "Seconds each test may run under CTest")
function(he_tests target)
  cmake_parse_arguments(ARG "NO_LEAK_CHECK" "TIMEOUT" "DEPS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT ${HE_TEST_TIMEOUT})
  endif()

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources} ${PROJECT_SOURCE_DIR}/cmake/sanitizer_defaults.cpp)
  if(ARG_NO_LEAK_CHECK)
    target_compile_definitions(${target} PRIVATE HE_NO_LEAK_CHECK=1)
  endif()
  target_compile_options(${target} PRIVATE ${HE_WARNINGS})
  target_link_libraries(${target} PRIVATE he_test_support ${ARG_DEPS} GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT ${ARG_TIMEOUT})
endfunction()

# he_bench(<target> SOURCES <files...> DEPS <libs...>)
function(he_bench target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_compile_options(${target} PRIVATE ${HE_WARNINGS})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark_main)
endfunction()
