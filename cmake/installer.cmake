# kavrin_add_installer(<target> MANIFEST <toml> GENERATED_DIR <dir>
#                      MANIFEST_DATA <library> REPORTER <target>
#                      [SIGN_CERT <file> [SIGN_KEY <file>]])
#
# One installer built for one product manifest: the manifest compiled into
# its configuration block (library MANIFEST_DATA) and payload resources, its
# own reporting tool (REPORTER, resource "EXE" 3001, sending to that
# manifest's collector), the skin pictures and the shared engine.
# KAVRIN_SMALL_CODE, KAVRIN_MANIFEST_COMPILER and KAVRIN_SAMPLES_DIR come from
# cmake/windows_tree.cmake.
#
# Signing: the reporting tool is signed before it is embedded (it runs
# elevated from the temporary folder), then the installer, both with an
# Authenticode SHA-256 signature by osslsigncode. The certificate and key
# come from SIGN_CERT/SIGN_KEY, or else from the cache variables (or the
# environment variables of the same names, read at configure time):
#   KAVRIN_SIGN_CERT           a PKCS#12 file (.pfx, .p12), or a PEM certificate
#   KAVRIN_SIGN_KEY            the PEM private key that goes with a PEM certificate
#   KAVRIN_SIGN_PASS_FILE      a file holding the key's password, if it has one
#   KAVRIN_SIGN_TIMESTAMP_URL  a time-stamping server (empty: no time stamp)
# Keep them outside the source tree. Without a certificate nothing is signed.
foreach(setting KAVRIN_SIGN_CERT KAVRIN_SIGN_KEY KAVRIN_SIGN_PASS_FILE KAVRIN_SIGN_TIMESTAMP_URL)
  if(NOT ${setting} AND DEFINED ENV{${setting}})
    set(${setting} "$ENV{${setting}}")
  endif()
  set(${setting} "${${setting}}" CACHE STRING "Code signing, see cmake/installer.cmake")
endforeach()
if(KAVRIN_SIGN_CERT)
  message(STATUS "Signing the installers and their reporting tools with ${KAVRIN_SIGN_CERT}")
else()
  message(STATUS "Unsigned build: set KAVRIN_SIGN_CERT (and KAVRIN_SIGN_KEY for a PEM certificate) to sign")
endif()

# kavrin_sign_after_build(<target> <cert> <key>): signs <target>'s file in
# place as the last step of its build; nothing when <cert> is empty.
function(kavrin_sign_after_build target cert key)
  if(NOT cert)
    return()
  endif()
  find_program(KAVRIN_OSSLSIGNCODE osslsigncode REQUIRED)
  if(cert MATCHES "\\.(pfx|p12)$")
    set(key_args -DPKCS12=${cert})
  else()
    if(NOT key)
      message(FATAL_ERROR "Signing ${target}: the PEM certificate ${cert} needs its key (KAVRIN_SIGN_KEY)")
    endif()
    set(key_args -DCERT=${cert} -DKEY=${key})
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DFILE=$<TARGET_FILE:${target}> -DOSSLSIGNCODE=${KAVRIN_OSSLSIGNCODE}
            ${key_args} -DPASS_FILE=${KAVRIN_SIGN_PASS_FILE} -DTIMESTAMP_URL=${KAVRIN_SIGN_TIMESTAMP_URL}
            -P ${KAVRIN_CMAKE_DIR}/sign_file.cmake
    COMMENT "Signing $<TARGET_FILE_NAME:${target}>"
    VERBATIM)
endfunction()
set(KAVRIN_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

function(kavrin_add_installer target)
  cmake_parse_arguments(ARG "" "MANIFEST;GENERATED_DIR;MANIFEST_DATA;REPORTER;SIGN_CERT;SIGN_KEY" "" ${ARGN})
  set(gen ${ARG_GENERATED_DIR})
  if(NOT ARG_SIGN_CERT)
    set(ARG_SIGN_CERT ${KAVRIN_SIGN_CERT})
    set(ARG_SIGN_KEY ${KAVRIN_SIGN_KEY})
  endif()

  add_custom_command(
    OUTPUT ${gen}/manifest_data.cpp ${gen}/payload.rc
    COMMAND ${CMAKE_COMMAND} -E make_directory ${gen}
    COMMAND ${KAVRIN_MANIFEST_COMPILER}
            --manifest ${ARG_MANIFEST}
            --built-dir ${KAVRIN_SAMPLES_DIR}
            --out-source ${gen}/manifest_data.cpp
            --out-rc ${gen}/payload.rc
            --depfile ${gen}/manifest.d
    DEPFILE ${gen}/manifest.d
    DEPENDS ${ARG_MANIFEST} ${KAVRIN_MANIFEST_COMPILER} sample_programs
    COMMENT "Compiling the product manifest ${ARG_MANIFEST}"
    VERBATIM)

  # Whether this manifest's installer carries the agreement viewer: a source
  # of the executable itself, so the linker meets its reference to the
  # viewer before it reads the libraries.
  # It also writes the link's optimisation flags (cmake/agreement_gate.cmake).
  add_custom_command(
    OUTPUT ${gen}/agreement_gate.cpp ${gen}/whole_program.rsp
    COMMAND ${CMAKE_COMMAND} -DMANIFEST_SOURCE=${gen}/manifest_data.cpp -DOUTPUT=${gen}/agreement_gate.cpp
            -DLINK_FLAGS_OUTPUT=${gen}/whole_program.rsp
            -P ${CMAKE_SOURCE_DIR}/cmake/agreement_gate.cmake
    DEPENDS ${gen}/manifest_data.cpp ${CMAKE_SOURCE_DIR}/cmake/agreement_gate.cmake
    VERBATIM)

  add_library(${ARG_MANIFEST_DATA} STATIC ${gen}/manifest_data.cpp)
  target_include_directories(${ARG_MANIFEST_DATA} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${ARG_MANIFEST_DATA} PRIVATE ${KAVRIN_SMALL_CODE})
  target_link_libraries(${ARG_MANIFEST_DATA} PUBLIC kavrin_payload_storage)

  kavrin_add_reporter(${ARG_REPORTER} ${ARG_MANIFEST_DATA})
  kavrin_sign_after_build(${ARG_REPORTER} "${ARG_SIGN_CERT}" "${ARG_SIGN_KEY}")
  set(reporter_exe ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${ARG_REPORTER}.exe)
  file(GENERATE OUTPUT ${gen}/reporter.rc CONTENT "3001 EXE \"${reporter_exe}\"\n")
  set_source_files_properties(${gen}/reporter.rc PROPERTIES GENERATED TRUE OBJECT_DEPENDS ${reporter_exe})
  set_source_files_properties(${gen}/payload.rc PROPERTIES GENERATED TRUE)

  add_executable(${target} WIN32
    ${CMAKE_SOURCE_DIR}/startup/entry_point.cpp
    ${CMAKE_SOURCE_DIR}/resources/installer.rc
    ${CMAKE_SOURCE_DIR}/resources/skin.rc
    ${CMAKE_SOURCE_DIR}/resources/wizard.rc
    ${gen}/payload.rc
    ${gen}/reporter.rc
    ${gen}/agreement_gate.cpp
  )
  add_dependencies(${target} ${ARG_REPORTER})
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    # The 64-bit build runs under Wine, whose loader maps an image's sections
    # lazily only when they are page-aligned in the file; with the default
    # 512-byte alignment it reads the whole payload into memory at start-up.
    # The shipped 32-bit build keeps the small alignment: Windows pages either.
    target_link_options(${target} PRIVATE -Wl,--file-alignment=0x1000)
  endif()
  target_compile_options(${target} PRIVATE ${KAVRIN_SMALL_CODE})
  target_link_libraries(${target} PRIVATE kavrin_core ${ARG_MANIFEST_DATA})
  target_link_options(${target} PRIVATE -municode -Wl,--gc-sections -s "@${gen}/whole_program.rsp")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${gen}/whole_program.rsp)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/resources)
  kavrin_sign_after_build(${target} "${ARG_SIGN_CERT}" "${ARG_SIGN_KEY}")
endfunction()

set_property(SOURCE ${CMAKE_SOURCE_DIR}/resources/installer.rc APPEND PROPERTY OBJECT_DEPENDS
  ${CMAKE_SOURCE_DIR}/resources/kavrin_setup.manifest ${CMAKE_SOURCE_DIR}/resources/icon/kavrin.ico)
