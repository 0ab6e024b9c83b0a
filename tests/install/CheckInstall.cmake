# Installs the build into a fresh prefix and checks that the desktop finds the program there: the two
# executables, the menu entry (valid, starting the program with the files given), the document type for
# *.rdk and the icon in the hicolor theme.
set(prefix ${BUILD}/install-check)
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${err}")
endif()

set(share ${prefix}/share)
foreach(f bin/kestrel-rundown bin/kestrel-rundown-cli share/applications/kestrel-rundown.desktop
          share/mime/packages/kestrel-rundown.xml share/icons/hicolor/scalable/apps/kestrel-rundown.svg
          share/icons/hicolor/16x16/apps/kestrel-rundown.png share/icons/hicolor/48x48/apps/kestrel-rundown.png
          share/icons/hicolor/256x256/apps/kestrel-rundown.png)
    if(NOT EXISTS ${prefix}/${f})
        message(FATAL_ERROR "not installed: ${f}")
    endif()
endforeach()
foreach(exe kestrel-rundown kestrel-rundown-cli)
    if(NOT IS_DIRECTORY ${prefix}/bin/${exe})
        file(READ ${prefix}/bin/${exe} head LIMIT 4 HEX)
        if(NOT head STREQUAL "7f454c46")
            message(FATAL_ERROR "bin/${exe} is not a program")
        endif()
    endif()
endforeach()

file(READ ${share}/applications/kestrel-rundown.desktop desktop)
foreach(line "Exec=kestrel-rundown %F" "MimeType=application/x-kestrel-rundown;" "Icon=kestrel-rundown"
             "Categories=Office;")
    string(FIND "${desktop}" "\n${line}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the menu entry lacks the line: ${line}")
    endif()
endforeach()
file(READ ${share}/mime/packages/kestrel-rundown.xml mime)
foreach(part [[type="application/x-kestrel-rundown"]] [[<glob pattern="*.rdk"/>]] [[<alias type="text/rundownk3"/>]])
    string(FIND "${mime}" "${part}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the document type lacks: ${part}")
    endif()
endforeach()

if(NOT VALIDATE)
    message(FATAL_ERROR "desktop-file-validate is missing (package desktop-file-utils)")
endif()
execute_process(COMMAND ${VALIDATE} ${share}/applications/kestrel-rundown.desktop
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR out MATCHES "error")
    message(FATAL_ERROR "desktop-file-validate: ${out}")
endif()
file(REMOVE_RECURSE ${prefix})
