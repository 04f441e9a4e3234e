# The skin's Wine tests: real windows on the fixture's virtual display.
# Included at the end of tests/win/CMakeLists.txt (paths are absolute, so it
# does not matter from which directory).
set(KAVRIN_SKIN_TEST_DIR ${CMAKE_SOURCE_DIR}/tests/win)
set(KAVRIN_SKIN_TEST_RC ${KAVRIN_SKIN_TEST_DIR}/skin_test_resources.rc)
# Source properties belong to the directory that sets them: this one needs
# its own copy of the pictures' dependency.
set_property(SOURCE ${CMAKE_SOURCE_DIR}/resources/skin.rc APPEND PROPERTY OBJECT_DEPENDS ${KAVRIN_SKIN_PICTURES})
set_property(SOURCE ${KAVRIN_SKIN_TEST_RC} APPEND PROPERTY OBJECT_DEPENDS ${KAVRIN_SKIN_TEST_DIR}/skin_rules.png)

add_library(skin_test_support STATIC ${KAVRIN_SKIN_TEST_DIR}/skin_test_support.cpp)
target_include_directories(skin_test_support PUBLIC ${KAVRIN_SKIN_TEST_DIR})
target_link_libraries(skin_test_support PUBLIC kavrin_skin gtest)

# name: the test program; the remaining arguments are its sources (file names
# in tests/win). Every skin test embeds the skin pictures and the test ones.
function(kavrin_skin_test name)
  list(TRANSFORM ARGN PREPEND ${KAVRIN_SKIN_TEST_DIR}/)
  kavrin_wine_test(${name} ${ARGN} ${CMAKE_SOURCE_DIR}/resources/skin.rc ${KAVRIN_SKIN_TEST_RC})
  target_link_libraries(${name} PRIVATE skin_test_support)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/resources ${KAVRIN_SKIN_TEST_DIR})
endfunction()

kavrin_skin_test(skin_drawing_test skin_drawing_test.cpp)
kavrin_skin_test(skin_controls_test skin_controls_test.cpp)
kavrin_skin_test(skin_animation_test skin_animation_test.cpp)
kavrin_skin_test(skin_subscribers_test skin_subscribers_test.cpp)
