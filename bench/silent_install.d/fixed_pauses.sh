# Sourced by bench/silent_install and bench/compression (from the repository's
# root): the fixed pauses every silent install of ours sleeps, read from the
# sources so that the figure follows the code. Sets pause_delete_list_ms (after
# the delete list), pause_record_ms (after uninstall.dat is written) and
# fixed_pauses_ms, their sum; both are taken on every install.
source_constant() {
  local name=$1 value
  value=$(sed -nE "s/.*constexpr DWORD $name = ([0-9]+);.*/\1/p" engine/*.cpp startup/*.cpp)
  [[ "$value" =~ ^[0-9]+$ ]] || fail "found no single 'constexpr DWORD $name = <ms>;' in engine/ or startup/"
  echo "$value"
}
pause_delete_list_ms=$(source_constant kPauseAfterDeleteListMs)
pause_record_ms=$(source_constant kPauseAfterRecordMs)
fixed_pauses_ms=$((pause_delete_list_ms + pause_record_ms))
