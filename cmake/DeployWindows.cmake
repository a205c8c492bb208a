# Puts beside a Windows program what it needs to start on a PC without Qt or mingw: Qt's DLLs and
# plugins, the mingw runtime DLLs, and from the Linux build the voice files and the user guide.

function(pg_deploy_windows target)
  get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
  if(NOT qt_core_dll)
    get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION)
  endif()
  get_filename_component(qt_bin ${qt_core_dll} DIRECTORY)
  get_filename_component(qt_root ${qt_bin} DIRECTORY)
  set(runtime)
  foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll zlib1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll} OUTPUT_VARIABLE path
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
      message(FATAL_ERROR "The mingw runtime ${dll} was not found (libz-mingw-w64 and the -posix compilers)")
    endif()
    list(APPEND runtime ${path})
  endforeach()
  set(out $<TARGET_FILE_DIR:${target}>)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}/platforms ${out}/styles ${out}/imageformats
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
            ${qt_bin}/Qt6Core.dll ${qt_bin}/Qt6Gui.dll ${qt_bin}/Qt6Widgets.dll ${qt_bin}/Qt6Network.dll
            ${runtime} ${out}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${qt_root}/plugins/platforms/qwindows.dll
            ${qt_root}/plugins/platforms/qoffscreen.dll ${out}/platforms
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${qt_root}/plugins/styles/qwindowsvistastyle.dll ${out}/styles
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${qt_root}/plugins/imageformats/qico.dll ${out}/imageformats
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PONTEGUARD_HOST_BUILD}/bin/fv ${out}/fv
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PONTEGUARD_HOST_BUILD}/bin/Guida_Ponteguard_plx.pdf ${out}
    COMMENT "Putting Qt, the mingw runtime, fv/ and the guide beside ${target}.exe"
    VERBATIM)
endfunction()
