# The host tree: build tools and the unit tests of the portable logic.
add_compile_options(-Wall -Wextra)

find_package(GTest REQUIRED)
include(GoogleTest)

# The portable part of the installer, compiled for the host so its rules can
# be tested (and fuzzed) without Windows.
add_library(kavrin_portable STATIC
  startup/command_line.cpp
  engine/install_dir.cpp
  engine/folder_rules.cpp
  engine/install_log.cpp
  engine/payload_names.cpp
  engine/registry_plan.cpp
  engine/safe_names.cpp
  engine/sales_id.cpp
  engine/uninstall_record.cpp
  wizard/options_rules.cpp
  wizard/shorten_path.cpp
  wizard/viewer_rules.cpp
  wizard/welcome_rules.cpp
)
target_include_directories(kavrin_portable PUBLIC ${CMAKE_SOURCE_DIR})

add_subdirectory(tools/manifest_compiler)
add_subdirectory(tests/host)

# Portable skin arithmetic (premultiply, blend, progress ticks, fades) and its
# tests.
include(cmake/skin_host.cmake)

# libFuzzer targets (tests/fuzz), built with clang++ and ASan/UBSan as a
# project of their own; a bounded run of each (a fixed number of inputs) is a
# test here, the long run is bench/fuzz_long.
find_program(KAVRIN_CLANGXX NAMES clang++ clang++-14)
if(KAVRIN_CLANGXX)
  include(ExternalProject)
  set(KAVRIN_FUZZ_BIN ${CMAKE_BINARY_DIR}/fuzz)
  ExternalProject_Add(kavrin_fuzzers
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/tests/fuzz
    BINARY_DIR ${KAVRIN_FUZZ_BIN}
    CMAKE_GENERATOR Ninja
    CMAKE_ARGS -DCMAKE_CXX_COMPILER=${KAVRIN_CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${KAVRIN_FUZZ_BIN} -j2
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")
  # Inputs of each fuzzer's bounded run in the tests: about 5 s each here.
  set(KAVRIN_FUZZ_RUNS uninstall_record=25000 command_line=150000 install_dir=40000 sales_id=300000
                       manifest_compiler=4000)
  foreach(entry ${KAVRIN_FUZZ_RUNS})
    string(REPLACE "=" ";" entry ${entry})
    list(GET entry 0 name)
    list(GET entry 1 runs)
    if(name STREQUAL "manifest_compiler")
      set(seeds ${CMAKE_SOURCE_DIR}/tests/fixtures/manifests ${CMAKE_SOURCE_DIR}/tests/fixtures/products)
    else()
      set(seeds ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name})
    endif()
    add_test(NAME fuzz_${name}
             COMMAND ${CMAKE_SOURCE_DIR}/tests/fuzz/run_bounded.sh ${KAVRIN_FUZZ_BIN}/fuzz_${name}
                     ${runs} ${KAVRIN_FUZZ_BIN}/artifacts ${seeds})
    set_tests_properties(fuzz_${name} PROPERTIES TIMEOUT 300)
  endforeach()
else()
  message(WARNING "clang++ not found: the fuzzers are not built (scripts/lib/prerequisites.sh installs it)")
endif()

# The folders include one another in one direction only
# (tests/layers/check_include_direction.sh); the second test shows the check
# refusing an engine file that reaches up into the wizard.
add_test(NAME include_direction
         COMMAND ${CMAKE_SOURCE_DIR}/tests/layers/check_include_direction.sh ${CMAKE_SOURCE_DIR})
add_test(NAME include_direction_refuses_an_upward_include
         COMMAND ${CMAKE_SOURCE_DIR}/tests/layers/check_include_direction.sh ${CMAKE_SOURCE_DIR}/tests/layers/upward)
# Both faults of the fixture are found: the upward include and a bare name
# that is not beside its file.
set_tests_properties(include_direction_refuses_an_upward_include PROPERTIES
  PASS_REGULAR_EXPRESSION "^engine/step.cpp:5: engine/ may not include wizard/page.h\nengine/step.cpp:7: [^\n]*names no folder[^\n]*\n2 include")
