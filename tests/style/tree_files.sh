# Sourced by the checks of the tree itself, run in the source root: fills
# the array `files` with every C++ file (.h and .cpp) of our folders, sorted,
# leaving out the checks' fixtures, each of which holds the fault its check
# must find (tests/layers/upward, tests/style/unformatted,
# tests/style/misnamed). Exits with 2 when there is none.
folders=()
for folder in engine platform skin wizard startup reporter uninstaller tools tests bench product; do
  [ -d "$folder" ] && folders+=("$folder")
done

files=()
while IFS= read -r -d '' file; do
  files+=("$file")
done < <(find "${folders[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) -not -path 'tests/layers/upward/*' \
              -not -path 'tests/style/unformatted/*' -not -path 'tests/style/misnamed/*' -print0 | sort -z)
if [ ${#files[@]} -eq 0 ]; then
  echo "no C++ files found under $PWD"
  exit 2
fi
