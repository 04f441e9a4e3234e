"""Writes, on stdout, the NSIS part that gives nsis_script.sh's installer the
steps our silent install takes besides writing the files, so that the two can
be timed on the same work:

  .onInit                 the start event: the very reporting tool our
                          installer carries as "EXE" 3001, extracted to
                          $PLUGINSDIR and run with the manifest's
                          start_install_event (ExecWait; ours waits at most
                          1000 ms, this tool ends at once);
  SAME_STEPS_BEFORE_FILES the log started afresh (ours: C:\\windows\\install.log
                          at the worker's start; here $WINDIR\\install_nsis.log);
  SAME_STEPS_AFTER_FILES  in the worker's order: the install-event report
                          commands (first_install_reports, or reinstall_reports
                          when SOFTWARE\\tovel exists in the 32-bit view), the
                          uninstall record (same size, blanks where ours has
                          NULs) and its two log lines, the three start-menu
                          links, the ten registry values (32-bit view, as ours)
                          with their two log lines each; with /SHORTCUTS=1 the
                          Quick Launch, pinned and desktop links and the icon
                          program; last, with /LAUNCH=1, kavrin.exe (Exec, no
                          wait).

The installer's options stand for our positions 4 and 5: /LAUNCH=1 starts the
product, /SHORTCUTS=0 skips the shortcut trio. Without them both steps run,
as ours runs them with the switch alone for the shipped manifest. They go
before /D=, which NSIS wants last.

Left out, as our silent runs in the bench do nothing there: the delete list
(the folder is new), the sales id (the installer's file name carries no "+"),
the offers (the manifests benched have none; refused here), the Run value
(no silent install writes it). Ours also pins the folder, sets its
permissions, checks each program it starts against what it wrote and pauses
twice; NSIS has no such steps.

The names the engine composes (programs, keys, value names, link names) are
read from engine/product_names.h, the product's texts from the manifest.

Usage: same_steps.py MANIFEST REPORTER_EXE
"""
import os
import re
import sys
import tomllib

NAMES_HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "engine", "product_names.h")
# Bytes of the uninstall record's blocks (engine/uninstall_record.h).
RECORD_LINK_BYTES = 64
RECORD_NAME_BYTES = 128
RECORD_ENTRY_BYTES = 128
# makensis's strings hold at most 1024 characters; the record is written in
# pieces below that.
NSIS_STRING_CHARS = 1000


def fail(message):
    sys.exit(f"same_steps.py: {message}")


def c_literal(body):
    """The text of a C string literal's body: \\\\, \\" and \\uXXXX."""
    return re.sub(r'\\(u[0-9a-fA-F]{4}|.)',
                  lambda m: chr(int(m.group(1)[1:], 16)) if m.group(1)[0] == "u" and len(m.group(1)) == 5
                  else m.group(1), body)


def product_names():
    """Every name of product_names.h: KAVRIN_NAME(k, ...), the wide-only
    `inline constexpr wchar_t k[] = L"..."` and the #define texts they are
    composed from."""
    with open(NAMES_HEADER, encoding="utf-8") as f:
        source = f.read()
    texts = {m.group(1): c_literal(m.group(2))
             for m in re.finditer(r'^#define (KAVRIN_\w+) "((?:[^"\\]|\\.)*)"$', source, re.M)}
    names = {}
    for m in re.finditer(r'^KAVRIN_NAME\((k\w+), ([^;]*)\);', source, re.M):
        value = ""
        for token in re.findall(r'"((?:[^"\\]|\\.)*)"|(KAVRIN_\w+)', m.group(2)):
            if token[1]:
                if token[1] not in texts:
                    fail(f"engine/product_names.h: {m.group(1)} uses {token[1]}, which is not a #define of a text")
                value += texts[token[1]]
            else:
                value += c_literal(token[0])
        names[m.group(1)] = value
    for m in re.finditer(r'^inline constexpr wchar_t (k\w+)\[\] = L"((?:[^"\\]|\\.)*)";', source, re.M):
        names[m.group(1)] = c_literal(m.group(2))
    return names


def esc(text):
    """Literal text as the body of an NSIS string: "$" is NSIS's variable mark."""
    for plain, escaped in (("$", "$$"), ('"', '$\\"'), ("\r", "$\\r"), ("\n", "$\\n"), ("\t", "$\\t")):
        text = text.replace(plain, escaped)
    return text


def q(body):
    """An NSIS string in double quotes; body is escaped already (esc) and may
    name NSIS variables."""
    return f'"{body}"'


def record_text(shortcut_name, display_name, entries):
    """The uninstall record (engine/uninstall_record.h) as code page 936 text:
    each block padded with blanks instead of NULs (FileWrite writes no NUL), so
    the file has the record's size byte for byte."""
    # (text, bytes, whether a longer text is cut rather than left out)
    blocks = [(shortcut_name + ".lnk", RECORD_LINK_BYTES, False), (display_name, RECORD_NAME_BYTES, False)]
    blocks += [(entry, RECORD_ENTRY_BYTES, True) for entry in entries]
    pieces = []
    for text, size, cut in blocks:
        data = text.encode("gbk")
        if len(data) >= size:
            # Ours leaves a name that does not fit empty, and cuts an entry.
            data = data[:size] if cut else b""
        try:
            pieces.append((data + b" " * (size - len(data))).decode("gbk"))
        except UnicodeDecodeError:
            fail(f"the record block of {text!r} would end inside a character")
    return pieces, sum(size for _, size, _ in blocks)


def main():
    if len(sys.argv) != 3:
        fail("usage: same_steps.py MANIFEST REPORTER_EXE")
    # makensis looks for a relative File source beside the script it compiles.
    manifest_path, reporter = sys.argv[1], os.path.abspath(sys.argv[2])
    with open(manifest_path, "rb") as f:
        manifest = tomllib.load(f)
    product, settings, tables = manifest["product"], manifest["settings"], manifest["tables"]
    if any(offer.get("enabled", True) for offer in manifest.get("offers", [])):
        fail(f"{manifest_path} has offers: their steps are not given to NSIS")
    names = product_names()
    wanted = ("kProductProgram", "kRepairProgram", "kIconProgram64Bit", "kUninstallRecordName",
              "kUninstallKeyPrefix", "kMakerKey", "kProductKey", "kRepairLinkName", "kUninstallLinkPrefix",
              "kPinnedFolder", "kDisplayNameValue", "kInstallLocationValue", "kUninstallStringValue",
              "kQuietUninstallStringValue", "kDisplayIconValue", "kPublisherValue", "kUrlInfoAboutValue",
              "kUrlUpdateInfoValue", "kHelpLinkValue", "kProductPathValue")
    missing = [key for key in wanted if key not in names]
    if missing:
        fail(f"engine/product_names.h names no {', '.join(missing)}")
    # Every name below is the body of an NSIS string, escaped.
    n = {key: esc(names[key]) for key in wanted}
    display = esc(product["product_display_name"])
    shortcut = esc(product["shortcut_name"])
    site = esc(settings["web_site_url"])
    uninstall_key = n["kUninstallKeyPrefix"] + display
    program = f'$INSTDIR\\{n["kProductProgram"]}'
    menu = f"$SMPROGRAMS\\{display}"
    out = []
    w = out.append

    def command(entry):
        """A folder-relative command line (escaped) as ours composes it: the
        program path in quotes only when the folder holds a blank ($R9 is
        the quote or nothing)."""
        name, blank, arguments = entry.partition(" ")
        return q(f"$R9$INSTDIR\\{name}$R9{blank}{arguments}")

    def value(key, name, data):
        w(f"  WriteRegStr HKLM {q(key)} {q(name)} {q(data)}")
        w(f"  StrLen $R3 {q(data)}")
        w(f'  FileWrite $R8 "value data: {data}$\\r$\\n"')
        w('  FileWrite $R8 "len :$R3$\\r$\\n"')

    w("!include FileFunc.nsh")
    w("!include LogicLib.nsh")
    w("!include WinVer.nsh")
    w("Var Launch")
    w("Var Shortcuts")
    w("")
    w("Function .onInit")
    w("  ; The start event first, as ours reports it: the same tool, the same argument.")
    w("  InitPluginsDir")
    reporter_name = esc(reporter.replace("\\", "/").rsplit("/", 1)[-1])
    w(f"  File {q('/oname=$PLUGINSDIR' + chr(92) + reporter_name)} {q(esc(reporter))}")
    w(f"  ExecWait {q('$' + chr(92) + chr(34) + '$PLUGINSDIR' + chr(92) + reporter_name + '$' + chr(92) + chr(34) + ' ' + esc(product['start_install_event']))}")
    w("  ; Ours: only 1 in position 4 starts the product; 0 in position 5 skips the trio.")
    w("  ${GetParameters} $0")
    w("  StrCpy $Launch 1")
    w("  StrCpy $Shortcuts 1")
    w("  ClearErrors")
    w('  ${GetOptions} $0 "/LAUNCH=" $1')
    w("  ${IfNot} ${Errors}")
    w("    IntOp $Launch $1 + 0")
    w("  ${EndIf}")
    w("  ClearErrors")
    w('  ${GetOptions} $0 "/SHORTCUTS=" $1')
    w("  ${IfNot} ${Errors}")
    w("    IntOp $Shortcuts $1 + 0")
    w("  ${EndIf}")
    w("FunctionEnd")
    w("")

    w("!macro SAME_STEPS_BEFORE_FILES")
    w("  ; Ours opens HKLM keys with KEY_WOW64_32KEY.")
    w("  SetRegView 32")
    w('  FileOpen $R8 "$WINDIR\\install_nsis.log" w')
    w("  ; $R9: a quote when the folder holds a blank, else nothing.")
    w('  StrCpy $R9 ""')
    w("  StrCpy $R1 0")
    w("  ${Do}")
    w("    StrCpy $R2 $INSTDIR 1 $R1")
    w('    ${If} $R2 == ""')
    w("      ${Break}")
    w('    ${ElseIf} $R2 == " "')
    w("      StrCpy $R9 '\"'")
    w("      ${Break}")
    w("    ${EndIf}")
    w("    IntOp $R1 $R1 + 1")
    w("  ${Loop}")
    w("!macroend")
    w("")

    w("!macro SAME_STEPS_AFTER_FILES")
    w("  ; The install-event report commands; ours waits at most 3000 ms for each.")
    w("  ClearErrors")
    w(f"  EnumRegKey $R1 HKLM {q(n['kMakerKey'])} 0")
    w("  ${If} ${Errors}")
    for entry in tables["first_install_reports"]:
        w(f"    ExecWait {command(esc(entry))}")
    w("  ${Else}")
    for entry in tables["reinstall_reports"]:
        w(f"    ExecWait {command(esc(entry))}")
    w("  ${EndIf}")

    pieces, record_bytes = record_text(product["shortcut_name"], product["product_display_name"],
                                       tables["uninstall_record_list"])
    record = f'$INSTDIR\\{n["kUninstallRecordName"]}'
    w(f"  ; The uninstall record ({record_bytes} bytes) and the two log lines ours writes with it.")
    w(f"  FileOpen $R1 {q(record)} w")
    chunk = ""
    for piece in pieces:
        if chunk and len(chunk) + len(piece) > NSIS_STRING_CHARS:
            w(f"  FileWrite $R1 {q(esc(chunk))}")
            chunk = ""
        chunk += piece
    w(f"  FileWrite $R1 {q(esc(chunk))}")
    w("  FileClose $R1")
    w(f'  FileWrite $R8 "{record}$\\r$\\n"')
    w('  FileWrite $R8 "create file succeed$\\r$\\n"')

    w("  ; The start-menu links. A link's working folder is $OUTDIR: ours gives the target's.")
    w("  SetOutPath $INSTDIR")
    w("  SetShellVarContext all")
    w(f"  CreateDirectory {q(menu)}")
    w(f'  CreateShortCut {q(menu + chr(92) + shortcut + ".lnk")} {q(program)} "-e=4"')
    w(f"  CreateShortCut {q(menu + chr(92) + n['kRepairLinkName'])} {q('$INSTDIR' + chr(92) + n['kRepairProgram'])}")
    w(f"  CreateShortCut {q(menu + chr(92) + n['kUninstallLinkPrefix'] + display + '.lnk')} "
      f"{q('$INSTDIR' + chr(92) + esc(product['uninstaller_command']))}")

    w("  ; The registration: ten values in ours' order, each with its two log lines.")
    value(uninstall_key, n["kDisplayNameValue"], display)
    value(uninstall_key, n["kInstallLocationValue"], "$INSTDIR")
    for name, cmd in ((n["kUninstallStringValue"], product["uninstaller_command"]),
                      (n["kQuietUninstallStringValue"], product["quiet_uninstaller_command"])):
        program_name, blank, arguments = esc(cmd).partition(" ")
        value(uninstall_key, name, f"$R9$INSTDIR\\{program_name}$R9{blank}{arguments}")
    value(uninstall_key, n["kDisplayIconValue"], program)
    value(n["kProductKey"], n["kProductPathValue"], program)
    value(uninstall_key, n["kPublisherValue"], esc(settings["publisher"]))
    for name in ("kUrlInfoAboutValue", "kUrlUpdateInfoValue", "kHelpLinkValue"):
        value(uninstall_key, n[name], site)

    quick = f"$QUICKLAUNCH\\{shortcut}.lnk"
    pinned_folder = f"$QUICKLAUNCH\\{n['kPinnedFolder']}"
    pinned = f"{pinned_folder}\\{shortcut}.lnk"
    w("  ; The shortcut trio: Quick Launch and its pinned folder in this user's profile,")
    w("  ; the desktop of all users, then the icon program (the 64-bit one: this stub runs")
    w("  ; on 64-bit Windows only).")
    w("  ${If} $Shortcuts != 0")
    w("    SetShellVarContext current")
    w(f"    ${{If}} ${{FileExists}} {q(quick)}")
    w(f'      ExecShell "taskbarunpin" {q(quick)} "" SW_HIDE')
    w(f"      Delete {q(quick)}")
    w(f"      ${{If}} ${{FileExists}} {q(pinned)}")
    w(f'        ExecShell "taskbarunpin" {q(pinned)} "" SW_HIDE')
    w(f"        Delete {q(pinned)}")
    w("      ${EndIf}")
    w("    ${EndIf}")
    w('    CreateDirectory "$QUICKLAUNCH"')
    w(f'    CreateShortCut {q(quick)} {q(program)} "-e=5"')
    w("    ; Windows 10 and later have no pin verb for programs.")
    w("    ${IfNot} ${AtLeastWin10}")
    w(f'      ExecShell "taskbarpin" {q(quick)} "" SW_HIDE')
    w("    ${EndIf}")
    w(f"    Delete {q(pinned)}")
    w(f"    CreateDirectory {q(pinned_folder)}")
    w(f'    CreateShortCut {q(pinned)} {q(program)} "-e=5"')
    w("    SetShellVarContext all")
    w("    ; Ours first deletes the desktop links the record names (its link name and")
    w("    ; the display name), then the one it makes.")
    for name in dict.fromkeys((shortcut + ".lnk", display + ".lnk")):
        w(f"    Delete {q('$DESKTOP' + chr(92) + name)}")
    w(f'    CreateShortCut {q("$DESKTOP" + chr(92) + shortcut + ".lnk")} {q(program)} "-e=1"')
    argument = f"$\\{chr(34)}{shortcut}$\\{chr(34)}" if " " in product["shortcut_name"] else shortcut
    w(f"    ExecWait {command(n['kIconProgram64Bit'] + ' -install_kavrin_icon_animation ' + argument)}")
    w("  ${EndIf}")
    w("  FileClose $R8")
    w("  ; Ours starts the product after the worker, and does not wait for it.")
    w("  ${If} $Launch == 1")
    w(f"    Exec {q('$R9' + program + '$R9')}")
    w("  ${EndIf}")
    w("!macroend")
    print("\n".join(out))


main()
