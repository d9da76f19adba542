# Run by cpack once the package's files are staged. Adds what Debian asks of
# every package and a plain "cmake --install" does not need: the copyright
# file, the changelog compressed with gzip -9n (no name, no time stamp, so the
# same sources give the same bytes) and lintian's overrides; and strips the
# programs as Debian's own packages are stripped.
if(NOT CPACK_TEMPORARY_INSTALL_DIRECTORY)
  message(FATAL_ERROR "KelvadDebianDocs.cmake runs inside cpack only")
endif()
set(usr ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(file_mode OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(dir_mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

function(kelvad_make_dirs path)
  # Each folder the script creates gets the package's mode, whatever the umask.
  set(created)
  set(dir ${path})
  while(NOT EXISTS ${dir})
    list(PREPEND created ${dir})
    get_filename_component(dir ${dir} DIRECTORY)
  endwhile()
  foreach(dir IN LISTS created)
    file(MAKE_DIRECTORY ${dir})
    file(CHMOD ${dir} PERMISSIONS ${dir_mode})
  endforeach()
endfunction()

set(doc_dir ${usr}/share/doc/${CPACK_PACKAGE_NAME})
kelvad_make_dirs(${doc_dir})
file(COPY_FILE ${CPACK_KELVAD_DEB_DIR}/copyright ${doc_dir}/copyright)
execute_process(COMMAND gzip -9n
                INPUT_FILE ${CPACK_KELVAD_DEB_DIR}/changelog
                OUTPUT_FILE ${doc_dir}/changelog.Debian.gz
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip -9n of the changelog failed")
endif()
set(overrides_dir ${usr}/share/lintian/overrides)
kelvad_make_dirs(${overrides_dir})
file(COPY_FILE ${CPACK_KELVAD_DEB_DIR}/lintian-overrides ${overrides_dir}/${CPACK_PACKAGE_NAME})
file(CHMOD ${doc_dir}/copyright ${doc_dir}/changelog.Debian.gz ${overrides_dir}/${CPACK_PACKAGE_NAME}
     PERMISSIONS ${file_mode})

# What dh_strip does: no symbols, no compiler notes.
file(GLOB programs ${usr}/lib/${CPACK_PACKAGE_NAME}/*)
foreach(program IN LISTS programs)
  if(IS_DIRECTORY ${program})
    continue()
  endif()
  execute_process(COMMAND strip --remove-section=.comment --remove-section=.note --strip-unneeded ${program}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "strip failed for ${program}")
  endif()
endforeach()
