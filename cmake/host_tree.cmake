# The host tree: build tools and the unit tests of the portable logic.
add_compile_options(-Wall -Wextra)

find_package(GTest REQUIRED)
include(GoogleTest)

# The portable part of the installer, compiled for the host so its rules can
# be tested (and fuzzed) without Windows.
add_library(kavrin_portable STATIC
  startup/command_line.cpp
  startup/install_dir.cpp
  startup/folder_rules.cpp
  engine/log_line.cpp
  engine/payload_names.cpp
  engine/registry_plan.cpp
  engine/safe_names.cpp
  engine/sales_id.cpp
  engine/uninstall_record.cpp
  wizard/shorten_path.cpp
  wizard/welcome_rules.cpp
)
target_include_directories(kavrin_portable PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/startup)

add_subdirectory(tools/manifest_compiler)
add_subdirectory(tests/host)

# Portable skin arithmetic (premultiply, blend, progress ticks, fades) and its
# tests.
include(cmake/skin_host.cmake)
