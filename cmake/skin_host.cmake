# The skin's portable arithmetic (premultiply and blend, the progress tick, the
# fades, the percentage layout, the ordered handle set) built for the host, and
# its unit tests. Included from cmake/host_tree.cmake.
add_library(kavrin_skin_portable STATIC
  skin/fade_curve.cpp
  skin/handle_set.cpp
  skin/pixel_blend.cpp
  skin/progress_animation.cpp
)
target_include_directories(kavrin_skin_portable PUBLIC ${CMAKE_SOURCE_DIR})

add_executable(host_skin_tests
  tests/host/skin_fade_curve_test.cpp
  tests/host/skin_handle_set_test.cpp
  tests/host/skin_pixel_blend_test.cpp
  tests/host/skin_progress_animation_test.cpp
)
target_link_libraries(host_skin_tests PRIVATE kavrin_skin_portable GTest::gtest_main)
gtest_discover_tests(host_skin_tests DISCOVERY_MODE PRE_TEST)
