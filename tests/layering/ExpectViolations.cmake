# Runs the layering check on the fixture tree beside this file and fails unless the check fails and
# names each wrong include, and only those.
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_CURRENT_LIST_DIR} -DQT_HEADERS=${QT_HEADERS} -P ${CHECK}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(report "${out}${err}")
if(status EQUAL 0)
    message(FATAL_ERROR "The check passed a tree with wrong includes:\n${report}")
endif()
# The report is wrapped at word boundaries: compare it with its blanks run together.
string(REGEX REPLACE "[ \t\r\n]+" " " report "${report}")
foreach(expected
        "src/timing/UsesModel.cpp: includes \"model/Globals.h\""
        "src/output/UsesFont.cpp: includes <QFont> of QtGui"
        "src/print/UsesPrinter.cpp: includes <QtPrintSupport/QPrinter> of QtPrintSupport"
        "src/cli/UsesWindow.cpp: includes \"ui/Window1.h\""
        "src/extras: a folder with no place in the layer order")
    string(FIND "${report}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "The check did not report: ${expected}\nIt said: ${report}")
    endif()
endforeach()
foreach(allowed "Fine.h" "RowKinds.h" "RundownDocument.h")
    string(FIND "${report}" "${allowed}" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "The check refused an allowed include (${allowed}): ${report}")
    endif()
endforeach()
