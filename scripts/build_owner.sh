# A run through sudo (sudo ./scripts/test.sh, for the tests that need root)
# builds and tests as root, and would leave root's files in the build folder,
# which the caller's next run without sudo could no longer write. Sourced by
# the scripts beside it.

# When running as root on behalf of a user (SUDO_UID, SUDO_GID), gives the
# folders and everything in them back to that user when the script ends: after a
# success, a failure or Ctrl-C alike. Symbolic links are changed themselves,
# never what they point to, so a link a test left there cannot hand a file
# outside the folder to the user. Without sudo, nothing changes.
# Arguments: the folders.
kelvad_return_to_sudo_caller_on_exit() {
  [ "$(id -u)" -eq 0 ] || return 0
  [ -n "${SUDO_UID:-}" ] && [ "$SUDO_UID" != 0 ] || return 0
  KELVAD_RETURNED_FOLDERS=("$@")
  KELVAD_RETURNED_OWNER="$SUDO_UID:${SUDO_GID:-$SUDO_UID}"
  # bash runs it also when a signal (Ctrl-C) ends the script.
  trap kelvad_return_folders EXIT
}

# The EXIT trap; a script with an EXIT trap of its own calls it from there.
kelvad_return_folders() {
  local status=$? folder
  [ -n "${KELVAD_RETURNED_OWNER:-}" ] || return $status
  for folder in "${KELVAD_RETURNED_FOLDERS[@]}"; do
    [ -e "$folder" ] || [ -L "$folder" ] || continue
    chown -R --no-dereference "$KELVAD_RETURNED_OWNER" "$folder" ||
      echo "Could not give $folder back to user $KELVAD_RETURNED_OWNER" >&2
  done
  exit $status
}
