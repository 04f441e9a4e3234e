# Host tests of the reporting tool's portable parts (percent-encoding, request
# target, command-line tail). Included from tests/host/CMakeLists.txt.
set(KAVRIN_REPORTER_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/../../reporter)

add_library(kavrin_reporter_portable STATIC
  ${KAVRIN_REPORTER_SOURCE_DIR}/command_tail.cpp
  ${KAVRIN_REPORTER_SOURCE_DIR}/url_encode.cpp
)
target_include_directories(kavrin_reporter_portable PUBLIC ${CMAKE_CURRENT_LIST_DIR}/../..)

add_executable(reporter_unit_tests ${CMAKE_CURRENT_LIST_DIR}/reporter_test.cpp)
target_link_libraries(reporter_unit_tests PRIVATE kavrin_reporter_portable GTest::gtest_main)
gtest_discover_tests(reporter_unit_tests DISCOVERY_MODE PRE_TEST)
