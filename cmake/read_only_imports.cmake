# kavrin_read_only_imports_script(<out>): writes <out>, the link script of the
# installer: the linker's own default script, with the import tables moved
# from an .idata section of their own to the end of .rdata.
#
# Why: the installer's file pays for every section with the padding to its
# 512-byte file boundary, and mingw's .idata is writable for the whole run
# only because the loader fills the address table in it. The loaders make the
# address table writable while they bind it (Windows' through the header's
# address table directory, which names it here; Wine's for each DLL's part
# of it) and protect it again, so the tables can share the read-only .rdata,
# as other Windows linkers place them: one section less (512 bytes of the
# i686 file) and an address table that nothing can rewrite once the program
# runs.
#
# The linker fills the import and address table directories from the symbols
# ".idata$2", ".idata$4", ".idata$5" and ".idata$6" when they exist, and from
# an output section named .idata otherwise; the script defines them, as
# absolute symbols holding the relative addresses the header wants (the
# linker adds their section's address to their value, which for an absolute
# symbol is 0).
#
# The default script comes from the linker the compiler runs (`ld --verbose`),
# so the rest of the layout stays the installed binutils' own. A default
# script without the expected pieces stops the configuration.
function(kavrin_read_only_imports_script out)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-prog-name=ld
                  OUTPUT_VARIABLE ld OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${ld} --verbose OUTPUT_VARIABLE verbose RESULT_VARIABLE rc)
  set(rule "==================================================")
  string(FIND "${verbose}" "${rule}\n" first)
  string(FIND "${verbose}" "\n${rule}" last REVERSE)
  if(NOT rc EQUAL 0 OR first EQUAL -1 OR last LESS_EQUAL first)
    message(FATAL_ERROR "${ld} --verbose printed no default link script")
  endif()
  string(LENGTH "${rule}\n" rule_length)
  math(EXPR begin "${first} + ${rule_length}")
  math(EXPR length "${last} - ${begin} + 1")
  string(SUBSTRING "${verbose}" ${begin} ${length} script)

  # The .idata output section, up to the closing brace of its block.
  set(idata_head "  .idata BLOCK(__section_alignment__) :\n  {\n")
  string(FIND "${script}" "${idata_head}" idata_at)
  if(idata_at EQUAL -1)
    message(FATAL_ERROR "${ld}'s default link script has no .idata section to move")
  endif()
  string(SUBSTRING "${script}" ${idata_at} -1 from_idata)
  string(FIND "${from_idata}" "\n  }\n" idata_end)
  string(LENGTH "${idata_head}" head_length)
  math(EXPR body_length "${idata_end} + 1 - ${head_length}")
  string(SUBSTRING "${from_idata}" ${head_length} ${body_length} idata_body)
  math(EXPR block_length "${idata_end} + 5")
  string(SUBSTRING "${from_idata}" 0 ${block_length} idata_block)
  string(REPLACE "${idata_block}" "" script "${script}")

  # Each table's start as an absolute relative address, before the table.
  foreach(part 2 4 5 6)
    string(REGEX MATCH "\n[ \t]*[^\n]*\\(\\.idata\\$${part}\\)\\)?\n" line "${idata_body}")
    if(NOT line)
      message(FATAL_ERROR "${ld}'s default link script places no .idata$${part}")
    endif()
    string(REPLACE "${line}" "\n    \".idata$${part}\" = ABSOLUTE(ABSOLUTE(.) - __image_base__);${line}"
           idata_body "${idata_body}")
  endforeach()

  # Into .rdata, after its own data and before the pseudo-relocation list,
  # whose end the script takes as the end of .rdata.
  set(psrelocs "    . = ALIGN(4);\n    __rt_psrelocs_start = .;\n")
  string(FIND "${script}" "${psrelocs}" psrelocs_at)
  if(psrelocs_at EQUAL -1)
    message(FATAL_ERROR "${ld}'s default link script has no pseudo-relocation list in .rdata")
  endif()
  string(REPLACE "${psrelocs}" "    . = ALIGN(4);\n${idata_body}${psrelocs}" script "${script}")
  file(WRITE "${out}" "/* ${ld}'s default script, import tables in .rdata (cmake/read_only_imports.cmake) */\n${script}")
endfunction()
