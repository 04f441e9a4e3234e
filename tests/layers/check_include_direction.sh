#!/usr/bin/env bash
# Checks that the folders of the installer include one another in one
# direction only:
#   platform  <- skin, engine  <- wizard, startup
# platform is the layer over Windows and includes nothing of ours above it;
# skin and engine know platform only (and never each other); the wizard's
# pages use all three; the entry point in startup/ uses everything, the
# wizard included. The reporting tool is a program of its own on platform,
# reading the manifest types of engine/; so is the uninstaller, on the
# engine's record, name and file rules.
# Every include of ours names its folder from the source root
# ("engine/file_ops.h"), in these folders and in tests/, tools/, bench/ and
# product/ too: the source root is the only include folder.
# Usage: check_include_direction.sh <source root>
set -u
root=${1:?usage: check_include_direction.sh <source root>}
cd "$root" || exit 2

allowed_for() {
  case $1 in
    platform) echo "platform" ;;
    skin) echo "platform skin" ;;
    engine) echo "platform engine" ;;
    wizard) echo "platform skin engine wizard" ;;
    startup) echo "platform skin engine wizard startup" ;;
    reporter) echo "platform engine reporter" ;;
    uninstaller) echo "platform engine uninstaller" ;;
  esac
}

# "<line>:<name>" for every #include "<name>" of file $1.
quoted_includes() {
  grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"' "$1" |
    sed -E 's/^([0-9]+):[^"]*"([^"]+)".*/\1:\2/'
}

failures=0
for layer in platform skin engine wizard startup reporter uninstaller; do
  [ -d "$layer" ] || continue
  allowed=" $(allowed_for "$layer") "
  while IFS= read -r -d '' file; do
    while IFS=: read -r line included; do
      case $included in
        */*)
          folder=${included%%/*}
          # Only our own folders are layers; anything else (a generated or
          # resource header under a folder of its own) is not ours to order.
          [ -n "$(allowed_for "$folder")" ] || continue
          if [[ "$allowed" != *" $folder "* ]]; then
            echo "$file:$line: $layer/ may not include $included"
            failures=$((failures + 1))
          fi
          ;;
        *)
          echo "$file:$line: \"$included\" names no folder"
          failures=$((failures + 1))
          ;;
      esac
    done < <(quoted_includes "$file")
  done < <(find "$layer" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
done

# Outside the layers only the folder rule applies.
for folder in tests tools bench product; do
  [ -d "$folder" ] || continue
  while IFS= read -r -d '' file; do
    while IFS=: read -r line included; do
      if [[ "$included" != */* ]]; then
        echo "$file:$line: \"$included\" names no folder"
        failures=$((failures + 1))
      fi
    done < <(quoted_includes "$file")
  done < <(find "$folder" -type f \( -name '*.h' -o -name '*.cpp' \) -not -path '*/layers/upward/*' -print0)
done

if [ "$failures" -ne 0 ]; then
  echo "$failures include(s) against the layer order"
  exit 1
fi
echo "every include follows the layer order"
