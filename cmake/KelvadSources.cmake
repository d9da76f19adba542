# Which side of the boundary a file is on is told by its name: *_dlg.* (dialogs
# and tab pages) and *_ui.* (other widget code) build into kelvad_widgets, every
# other source file into the Qt-free kelvad_core. A folder's main.cpp belongs
# to its executable.
function(kelvad_add_folder_sources folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    get_filename_component(stem ${source} NAME_WE)
    if(stem STREQUAL "main")
      continue()
    endif()
    if(stem MATCHES "_(dlg|ui)$")
      target_sources(kelvad_widgets PRIVATE ${source})
      # moc needs the header beside the source
      get_filename_component(dir ${source} DIRECTORY)
      if(EXISTS ${dir}/${stem}.h)
        target_sources(kelvad_widgets PRIVATE ${dir}/${stem}.h)
      endif()
    else()
      target_sources(kelvad_core PRIVATE ${source})
    endif()
  endforeach()
endfunction()
