# Bash completion of kelvad-printer. The script comes from the program itself
# (kelvad-printer --bash-completion), which answers the shell's questions from
# its command table, and is installed where bash-completion looks for it:
# the completions folder that its pkg-config file names, taken relative to
# its prefix so that it follows this install's prefix (/usr for the package,
# /usr/local/share is on bash-completion's search path too).

set(KELVAD_BASH_COMPLETION ${CMAKE_BINARY_DIR}/completions/kelvad-printer)
add_custom_command(
  OUTPUT ${KELVAD_BASH_COMPLETION}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/completions
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          sh -c "\"$1\" --bash-completion > \"$2\"" sh $<TARGET_FILE:kelvad-printer> ${KELVAD_BASH_COMPLETION}
  DEPENDS kelvad-printer
  COMMENT "Writing the bash completion of kelvad-printer"
  VERBATIM)
add_custom_target(kelvad_bash_completion ALL DEPENDS ${KELVAD_BASH_COMPLETION})

pkg_get_variable(kelvad_completions_dir bash-completion completionsdir)
pkg_get_variable(kelvad_completions_prefix bash-completion prefix)
set(KELVAD_BASH_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
if(kelvad_completions_dir AND kelvad_completions_prefix)
  string(LENGTH "${kelvad_completions_prefix}/" kelvad_prefix_length)
  string(SUBSTRING "${kelvad_completions_dir}" 0 ${kelvad_prefix_length} kelvad_completions_start)
  if(kelvad_completions_start STREQUAL "${kelvad_completions_prefix}/")
    string(SUBSTRING "${kelvad_completions_dir}" ${kelvad_prefix_length} -1 KELVAD_BASH_COMPLETION_DIR)
  endif()
endif()
install(FILES ${KELVAD_BASH_COMPLETION} DESTINATION ${KELVAD_BASH_COMPLETION_DIR})
