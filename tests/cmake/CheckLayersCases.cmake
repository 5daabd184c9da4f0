# Runs the layer check (cmake/CheckLayers.cmake) on small source trees: a
# clean tree passes, and each way of reaching up the layers is caught.
#   cmake -DCHECK=<CheckLayers.cmake> -DWORK=<scratch folder> -P CheckLayersCases.cmake

cmake_minimum_required(VERSION 3.25)

# The clean tree: every file includes only its own layer or lower ones.
set(clean_files
    "voskel3/Mount.h|#include \"voskel3/Child.h\"\n#include <string>"
    "voskel3/Child.h|#include <vector>"
    "voskel3/Child.cpp|#include \"Child.h\""
    "platform/Service.h|#include \"voskel3/Mount.h\"\n#include <QString>"
    "core/Model.h|#include \"platform/Service.h\"\n#include <QObject>"
    "core/Model.cpp|#include \"Model.h\"\n#include <core/Model.h>"
    "mount/Wrapper.h|#include \"../core/Model.h\""
    "netsearch/StandIn.h|#include <QStringList>"
    "netsearch/tool/tool.cpp|#include \"netsearch/StandIn.h\"\n#include <QCoreApplication>"
    "core/gui/Helper.h|#include \"core/Model.h\"\n#include <QWidget>"
    "panels/Panel.h|#include \"core/gui/Helper.h\""
    "mount/gui/UnMountProcess.h|#include \"../../panels/Panel.h\""
    "mainwindow/Window_Main.h|#include <mount/gui/UnMountProcess.h>"
    "netsearch/gui/Search.h|#include \"panels/Panel.h\""
    "app/Startup.cpp|#include \"mainwindow/Window_Main.h\"")

# One case per line: name|file|the line added to it.
set(faulty_cases
    "relative path up|core/Model.cpp|#include \"../mount/gui/UnMountProcess.h\""
    "relative path up from a sibling|panels/Panel.h|#include \"../mainwindow/Window_Main.h\""
    "angle brackets|core/Model.h|#include <mainwindow/Window_Main.h>"
    "angle brackets, relative|platform/Service.h|#include <core/../panels/Panel.h>"
    "widgets in core|core/Model.h|#include <QtWidgets/QWidget>"
    "mount library with Qt|voskel3/Child.cpp|#include <QString>"
    "mount library with a Qt module|voskel3/Mount.h|#include <QtCore/QObject>"
    "mount library reaching the platform|voskel3/Child.h|#include \"platform/Service.h\""
    "mount library, relative path|voskel3/Child.cpp|#include \"../core/Model.h\""
    "stand-in with widgets|netsearch/tool/tool.cpp|#include <QtWidgets>"
    "stand-in reaching a window|netsearch/tool/tool.cpp|#include \"netsearch/gui/Search.h\"")

function(write_tree root)
    file(REMOVE_RECURSE ${root})
    foreach(entry ${clean_files})
        string(REPLACE "|" ";" parts "${entry}")
        list(GET parts 0 path)
        list(GET parts 1 text)
        string(REPLACE "\\n" "\n" text "${text}")
        file(WRITE ${root}/${path} "${text}\n")
    endforeach()
endfunction()

function(run_check root out)
    execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${root} -P ${CHECK}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE text)
    set(${out} ${rc} PARENT_SCOPE)
    set(${out}_text "${text}" PARENT_SCOPE)
endfunction()

set(failures)
write_tree(${WORK}/clean)
run_check(${WORK}/clean rc)
if(NOT rc EQUAL 0)
    list(APPEND failures "clean tree refused:\n${rc_text}")
endif()

set(n 0)
foreach(entry ${faulty_cases})
    math(EXPR n "${n} + 1")
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 name)
    list(GET parts 1 path)
    list(GET parts 2 line)
    set(root ${WORK}/case${n})
    write_tree(${root})
    file(APPEND ${root}/${path} "${line}\n")
    run_check(${root} rc)
    if(rc EQUAL 0)
        list(APPEND failures "not caught: ${name} (${path}: ${line})")
    elseif(NOT rc_text MATCHES "${path}")
        list(APPEND failures "caught without naming ${path}: ${name}\n${rc_text}")
    endif()
endforeach()

if(failures)
    list(JOIN failures "\n" text)
    message(FATAL_ERROR "${text}")
endif()
message(STATUS "clean tree passed; ${n} faulty trees caught")
