# cmake -DFILE=<exe> -DOSSLSIGNCODE=<tool> [-DPKCS12=<file>] [-DCERT=<pem>
#       -DKEY=<pem>] [-DPASS_FILE=<file>] [-DTIMESTAMP_URL=<url>] -P sign_file.cmake
#
# Signs one executable in place with an Authenticode SHA-256 signature. The
# signed copy is written beside it and renamed over it only when signing
# succeeded, so a failed step never leaves a half-signed file.
if(PKCS12)
  set(key_args -pkcs12 ${PKCS12})
else()
  set(key_args -certs ${CERT} -key ${KEY})
endif()
if(PASS_FILE)
  list(APPEND key_args -readpass ${PASS_FILE})
endif()
if(TIMESTAMP_URL)
  set(timestamp_args -ts ${TIMESTAMP_URL})
endif()
set(signed "${FILE}.signed")
file(REMOVE "${signed}")
execute_process(
  COMMAND ${OSSLSIGNCODE} sign ${key_args} -h sha256 ${timestamp_args} -in ${FILE} -out ${signed}
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  file(REMOVE "${signed}")
  message(FATAL_ERROR "Signing ${FILE} failed (osslsigncode status ${status})")
endif()
file(RENAME "${signed}" "${FILE}")
