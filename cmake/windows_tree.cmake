# The Windows trees (win64 and win32): the installer, the sample product
# programs and the Windows tests that run under Wine (wine64, or the emulated
# 32-bit Wine for the shipped i686 build).
enable_language(RC)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(KAVRIN_SAMPLES_DIR ${CMAKE_BINARY_DIR}/samples)
set(KAVRIN_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)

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

# Size matters for the installer: no exceptions, no RTTI, every function in
# its own section so the linker drops what is unused. Not -fdata-sections:
# with it, mingw's GCC stores zero-initialised objects in ".data$name" sections
# with their zeros in the file (10 KB for the offer texts) instead of in .bss.
#
# The installer and the reporting tool are linked as one program each
# (link-time optimisation, KAVRIN_WHOLE_PROGRAM_LINK; an installer's flags
# come from cmake/agreement_gate.cmake): about 7 KB less code
# in the shipped installer than unit by unit. The objects also carry their
# ordinary code (fat), so every other program, the tests among them, links
# the same libraries without it (-fno-lto below).
set(KAVRIN_SMALL_CODE -Os -fno-exceptions -fno-rtti -ffunction-sections
    -fno-asynchronous-unwind-tables -fno-stack-protector -flto -ffat-lto-objects)
set(KAVRIN_WHOLE_PROGRAM_LINK -flto -Os)
string(APPEND CMAKE_EXE_LINKER_FLAGS " -fno-lto")

# How the installer and the reporting tool load DLLs: the restricted search
# and the run-time loads from the system folder. Both executables import
# statically only from Windows' KnownDLLs (tests/pe/check_known_dll_imports.sh);
# never link a DLL outside that list here or in reporter/.
add_library(kavrin_dll_loading STATIC
  platform/dll_search.cpp
  platform/system_library.cpp
)
target_include_directories(kavrin_dll_loading PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(kavrin_dll_loading PRIVATE ${KAVRIN_SMALL_CODE})

add_library(kavrin_core STATIC
  platform/browser_host.cpp
  platform/codepage.cpp
  platform/common_controls.cpp
  platform/message_loop.cpp
  platform/registry_string.cpp
  platform/start_program.cpp
  platform/write_whole.cpp
  startup/command_line.cpp
  engine/install_dir.cpp
  engine/folder_rules.cpp
  engine/install_dir_win.cpp
  engine/folder_rules_win.cpp
  startup/run_modes.cpp
  engine/run_values.cpp
  engine/usage_report.cpp
  engine/cleanup.cpp
  engine/file_ops.cpp
  engine/install_log_win.cpp
  engine/install_paths.cpp
  engine/install_run.cpp
  engine/install_worker.cpp
  engine/install_log.cpp
  engine/payload_names.cpp
  engine/post_install.cpp
  engine/uninstall_record_win.cpp
  engine/registry_plan.cpp
  engine/registry_plan_win.cpp
  engine/running_product.cpp
  engine/sales_id.cpp
  engine/safe_names.cpp
  engine/shell_folders.cpp
  engine/shortcuts.cpp
  engine/trusted_files.cpp
  engine/uninstall_record.cpp
  wizard/common_dlg.cpp
  wizard/finish_dlg.cpp
  wizard/first_main_dlg.cpp
  wizard/page_window.cpp
  wizard/quit_dlg.cpp
  wizard/options_rules.cpp
  wizard/running_product_questions.cpp
  wizard/second_main_dlg.cpp
  wizard/setup_dlg.cpp
  wizard/shorten_path.cpp
  wizard/third_main_dlg.cpp
  wizard/vertify_dlg.cpp
  wizard/viewer_rules.cpp
  wizard/welcome_rules.cpp
  wizard/wizard_driver.cpp
  wizard/wizard_run.cpp
)
target_include_directories(kavrin_core PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(kavrin_core PRIVATE ${KAVRIN_SMALL_CODE})
# The wizard pages draw with the skin (cmake/skin.cmake).
target_link_libraries(kavrin_core PUBLIC kavrin_dll_loading kavrin_skin shell32 ole32 oleaut32 uuid)

# The payload's decoders: as stored, and deflated with zlib (Debian's
# libz-mingw-w64-dev, linked statically). Every manifest data library links
# them, and the linker takes from this archive only what the generated data
# names: InflateStored, and zlib with it, only for a manifest that stores its
# payload deflated.
find_library(KAVRIN_ZLIB_STATIC NAMES libz.a REQUIRED)
add_library(kavrin_payload_storage STATIC engine/payload_storage.cpp engine/payload_inflate.cpp)
target_include_directories(kavrin_payload_storage PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(kavrin_payload_storage PRIVATE ${KAVRIN_SMALL_CODE})
target_link_libraries(kavrin_payload_storage PUBLIC ${KAVRIN_ZLIB_STATIC})

# The reporting tool's build function, then the shipped installer itself:
# kavrin_setup from the manifest the tree is configured with.
add_subdirectory(reporter)
include(cmake/installer.cmake)
# The product's uninstaller, part of the payload.
add_subdirectory(uninstaller)
kavrin_add_installer(kavrin_setup
  MANIFEST ${KAVRIN_MANIFEST}
  GENERATED_DIR ${KAVRIN_GENERATED_DIR}
  MANIFEST_DATA kavrin_manifest_data
  REPORTER kavrin_reporter)

# More installers built beside it from other manifests, sharing the engine's
# objects: a list of <name>=<manifest>, each giving kavrin_setup_<name>.exe
# (bench/compression builds its variants so).
set(KAVRIN_EXTRA_INSTALLERS "" CACHE STRING "Further installers: <name>=<manifest.toml>;...")
foreach(extra IN LISTS KAVRIN_EXTRA_INSTALLERS)
  if(NOT extra MATCHES "^([A-Za-z0-9_]+)=(.+)$")
    message(FATAL_ERROR "KAVRIN_EXTRA_INSTALLERS: \"${extra}\" is not <name>=<manifest>")
  endif()
  kavrin_add_installer(kavrin_setup_${CMAKE_MATCH_1}
    MANIFEST ${CMAKE_MATCH_2}
    GENERATED_DIR ${CMAKE_BINARY_DIR}/generated_${CMAKE_MATCH_1}
    MANIFEST_DATA ${CMAKE_MATCH_1}_manifest_data
    REPORTER ${CMAKE_MATCH_1}_reporter)
endforeach()

# The skin: picture loading, surfaces, skinned controls, page painters, window
# shapes and fades, their tests and the gallery program.
include(cmake/skin.cmake)

# Both builds of the installer, the reporting tool it embeds and the
# uninstaller it installs import statically only from Windows' KnownDLLs.
add_test(NAME known_dll_imports
         COMMAND ${CMAKE_SOURCE_DIR}/tests/pe/check_known_dll_imports.sh ${CMAKE_OBJDUMP}
                 $<TARGET_FILE:kavrin_setup> $<TARGET_FILE:kavrin_reporter>
                 $<TARGET_FILE:kavrin_uninstaller>)

add_subdirectory(tests/win)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  # The file users download, inspected as a file; the tests above run it.
  add_test(NAME shipped_installer_inspection
           COMMAND ${CMAKE_SOURCE_DIR}/tests/pe/check_shipped_installer.sh
                   $<TARGET_FILE:kavrin_setup> ${KAVRIN_GENERATED_DIR}/payload.rc)
endif()

