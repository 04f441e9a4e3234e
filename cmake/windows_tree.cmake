# The Windows trees (win64 and win32): the installer, the sample product
# programs and, in the 64-bit tree, the Windows tests that run under Wine.
enable_language(RC)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(KAVRIN_SAMPLES_DIR ${CMAKE_BINARY_DIR}/samples)
set(KAVRIN_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(KAVRIN_WINDOWS_TESTS ON)
else()
  set(KAVRIN_WINDOWS_TESTS OFF)
endif()

set(KAVRIN_MANIFEST_COMPILER "" CACHE FILEPATH "The host tree's kavrin_manifestc")
if(NOT EXISTS "${KAVRIN_MANIFEST_COMPILER}")
  message(FATAL_ERROR "kavrin_manifestc not found at '${KAVRIN_MANIFEST_COMPILER}': build the host tree first "
                      "(cmake --preset host && cmake --build --preset host), or pass -DKAVRIN_MANIFEST_COMPILER=...")
endif()

# Every Windows program here links statically so Wine needs no mingw DLLs.
add_compile_options(-Wall -Wextra)
add_link_options(-static -static-libgcc -static-libstdc++)
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)

add_subdirectory(product/samples)

# The product manifest, compiled into the installer's configuration block and
# its payload resources.
add_custom_command(
  OUTPUT ${KAVRIN_GENERATED_DIR}/manifest_data.cpp ${KAVRIN_GENERATED_DIR}/payload.rc
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KAVRIN_GENERATED_DIR}
  COMMAND ${KAVRIN_MANIFEST_COMPILER}
          --manifest ${KAVRIN_MANIFEST}
          --built-dir ${KAVRIN_SAMPLES_DIR}
          --out-source ${KAVRIN_GENERATED_DIR}/manifest_data.cpp
          --out-rc ${KAVRIN_GENERATED_DIR}/payload.rc
          --depfile ${KAVRIN_GENERATED_DIR}/manifest.d
  DEPFILE ${KAVRIN_GENERATED_DIR}/manifest.d
  DEPENDS ${KAVRIN_MANIFEST} ${KAVRIN_MANIFEST_COMPILER} sample_programs
  COMMENT "Compiling the product manifest ${KAVRIN_MANIFEST}"
  VERBATIM)
add_custom_target(manifest_generated DEPENDS ${KAVRIN_GENERATED_DIR}/manifest_data.cpp)

# Size matters for the installer: no exceptions, no RTTI, every function in
# its own section so the linker drops what is unused. Not -fdata-sections:
# with it, mingw's GCC stores zero-initialised objects in ".data$name" sections
# with their zeros in the file (10 KB for the offer texts) instead of in .bss.
set(KAVRIN_SMALL_CODE -Os -fno-exceptions -fno-rtti -ffunction-sections
    -fno-asynchronous-unwind-tables -fno-stack-protector)

add_library(kavrin_core STATIC
  platform/codepage.cpp
  platform/dll_search.cpp
  startup/command_line.cpp
  startup/install_dir.cpp
  startup/install_dir_win.cpp
  startup/run_modes.cpp
  startup/run_values.cpp
  startup/usage_report.cpp
  engine/cleanup.cpp
  engine/file_ops.cpp
  engine/install_log.cpp
  engine/install_worker.cpp
  engine/log_line.cpp
  engine/post_install.cpp
  engine/record_writer.cpp
  engine/registry_plan.cpp
  engine/registry_writer.cpp
  engine/sales_id.cpp
  engine/safe_names.cpp
  engine/shell_folders.cpp
  engine/shortcuts.cpp
  engine/uninstall_record.cpp
)
target_include_directories(kavrin_core PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/startup)
target_compile_options(kavrin_core PRIVATE ${KAVRIN_SMALL_CODE})
target_link_libraries(kavrin_core PUBLIC shell32 ole32 uuid netapi32)

add_library(kavrin_manifest_data STATIC ${KAVRIN_GENERATED_DIR}/manifest_data.cpp)
target_include_directories(kavrin_manifest_data PUBLIC ${CMAKE_SOURCE_DIR}/startup)
target_compile_options(kavrin_manifest_data PRIVATE ${KAVRIN_SMALL_CODE})

# The usage-reporting tool, embedded in the installer as resource "EXE" 3001.
add_subdirectory(reporter)
kavrin_add_reporter(kavrin_reporter kavrin_manifest_data)
set(KAVRIN_REPORTER_EXE ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/kavrin_reporter.exe)
file(GENERATE OUTPUT ${KAVRIN_GENERATED_DIR}/reporter.rc CONTENT "3001 EXE \"${KAVRIN_REPORTER_EXE}\"\n")
set_source_files_properties(${KAVRIN_GENERATED_DIR}/reporter.rc PROPERTIES
  GENERATED TRUE OBJECT_DEPENDS ${KAVRIN_REPORTER_EXE})

add_executable(kavrin_setup WIN32
  startup/entry_point.cpp
  resources/installer.rc
  resources/skin.rc
  ${KAVRIN_GENERATED_DIR}/payload.rc
  ${KAVRIN_GENERATED_DIR}/reporter.rc
)
add_dependencies(kavrin_setup kavrin_reporter)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  # The 64-bit build runs under Wine, whose loader maps an image's sections
  # lazily only when they are page-aligned in the file; with the default
  # 512-byte alignment it reads the whole payload into memory at start-up.
  # The shipped 32-bit build keeps the small alignment: Windows pages either.
  target_link_options(kavrin_setup PRIVATE -Wl,--file-alignment=0x1000)
endif()
target_compile_options(kavrin_setup PRIVATE ${KAVRIN_SMALL_CODE})
target_link_libraries(kavrin_setup PRIVATE kavrin_core kavrin_manifest_data)
target_link_options(kavrin_setup PRIVATE -municode -Wl,--gc-sections -s)
set_source_files_properties(${KAVRIN_GENERATED_DIR}/payload.rc PROPERTIES GENERATED TRUE)
set_property(SOURCE resources/installer.rc APPEND PROPERTY OBJECT_DEPENDS
  ${CMAKE_SOURCE_DIR}/resources/kavrin_setup.manifest ${CMAKE_SOURCE_DIR}/resources/icon/kavrin.ico)
target_include_directories(kavrin_setup PRIVATE ${CMAKE_SOURCE_DIR}/resources)

if(KAVRIN_WINDOWS_TESTS)
  add_subdirectory(tests/win)
else()
  # The shipped tree cannot run its program here: inspect it instead.
  add_test(NAME shipped_installer_inspection
           COMMAND ${CMAKE_SOURCE_DIR}/tests/pe/check_shipped_installer.sh
                   $<TARGET_FILE:kavrin_setup> ${KAVRIN_GENERATED_DIR}/payload.rc)
endif()

# The skin: picture loading, surfaces, skinned controls, page painters, window
# shapes and fades, their tests and the gallery program.
include(cmake/skin.cmake OPTIONAL)
