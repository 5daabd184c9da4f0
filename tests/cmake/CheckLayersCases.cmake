# Builds a small project laid out as src/ is, with the project's own layers
# (cmake/Layers.cmake): the clean tree builds, and each way of reaching up
# the layers fails the build of the target it is in.
#   cmake -DPROJECT=<project folder> -DWORK=<scratch folder>
#         -DQT_CORE_DIR=<QtCore's include folder> -P CheckLayersCases.cmake

cmake_minimum_required(VERSION 3.25)

set(tree ${WORK}/tree)

# The clean tree: every file includes only its own layer or lower ones, in
# each spelling the sources use. A header that a case includes from a lower
# layer includes nothing of its own, so that what stops the build is the
# check, not a header it cannot find.
set(clean_files
    "voskel3/Mount.h|#include \"voskel3/Child.h\"\n#include <string>"
    "voskel3/Child.h|#include <vector>"
    "voskel3/Child.cpp|#include \"Child.h\"\n#include \"voskel3/Mount.h\""
    "platform/Service.h|#include \"voskel3/Mount.h\""
    "platform/Service.cpp|#include \"platform/Service.h\"\n#include <QtCore/qtcore-config.h>"
    "core/Model.h|#include \"platform/Service.h\""
    "core/Model.cpp|#include \"Model.h\"\n#include \"core/Model.h\"\n#include <core/Model.h>"
    "mount/Wrapper.h|#include \"core/Model.h\""
    "mount/Wrapper.cpp|#include \"Wrapper.h\""
    "netsearch/StandIn.h|#include <vector>"
    "netsearch/tool/tool.cpp|#include \"netsearch/StandIn.h\"\nint main() {}"
    "core/gui/Helper.h|#include \"core/Model.h\""
    "core/gui/Helper.cpp|#include \"Helper.h\"\n#include <QtWidgets/qtwidgets-config.h>"
    "panels/Panel.h|#include \"core/gui/Helper.h\""
    "panels/Panel.cpp|#include \"Panel.h\""
    "mount/gui/UnMountProcess.h|#define UNMOUNT_PROCESS 1"
    "mount/gui/UnMountProcess.cpp|#include \"UnMountProcess.h\"\n#include \"panels/Panel.h\""
    "mainwindow/Window_Main.h|#define WINDOW_MAIN 1"
    "mainwindow/Window_Main.cpp|#include \"Window_Main.h\""
    "mainwindow/Actions.cpp|#include <mount/gui/UnMountProcess.h>\n#include \"mainwindow/Window_Main.h\""
    "netsearch/gui/Search.h|#define SEARCH 1"
    "netsearch/gui/Search.cpp|#include \"Search.h\"\n#include \"panels/Panel.h\""
    "app/Startup.cpp|#include \"mainwindow/Window_Main.h\"\n#include \"netsearch/gui/Search.h\"")

# The build files of the small project: one library per layer, as in src/.
set(top_cmakelists [=[
cmake_minimum_required(VERSION 3.25)
project(LayerCases LANGUAGES C CXX)
find_package(Qt6 REQUIRED COMPONENTS Core Widgets)
include("@PROJECT@/cmake/Layers.cmake")
qm_layers_init(${PROJECT_SOURCE_DIR}/src)
add_subdirectory(src)
qm_layers_verify(${PROJECT_SOURCE_DIR}/src)
]=])
set(src_cmakelists [=[
function(lib name layer)
    set(files)
    foreach(dir ${ARGN})
        file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
        list(APPEND files ${found})
    endforeach()
    add_library(${name} STATIC ${files})
    qm_layer(${name} ${layer})
endfunction()
lib(voskel3_impl mountlib voskel3)
lib(quillmere_platform platform platform)
target_link_libraries(quillmere_platform PUBLIC voskel3_impl Qt6::Core)
lib(quillmere_core core core mount netsearch)
target_link_libraries(quillmere_core PUBLIC quillmere_platform)
lib(quillmere_ui ui core/gui platform/gui)
target_link_libraries(quillmere_ui PUBLIC quillmere_core Qt6::Widgets)
lib(quillmere_panels panels panels)
target_link_libraries(quillmere_panels PUBLIC quillmere_ui)
lib(quillmere_windows windows mainwindow mount/gui netsearch/gui)
target_link_libraries(quillmere_windows PUBLIC quillmere_panels)
lib(quillmere_app app app)
target_link_libraries(quillmere_app PUBLIC quillmere_windows)
add_executable(quillmere-netinfo netsearch/tool/tool.cpp)
qm_layer(quillmere-netinfo core)
target_link_libraries(quillmere-netinfo PRIVATE Qt6::Core)
]=])

# One case per line: name|target built|what is caught|file|the text added to
# it[|file|text ...] (a file that is not in the clean tree is made). What
# is caught: "layer" (the compile reads a file of a higher layer, of no
# layer, or a banned header), "file" (a file of src/ includes one above its
# own folder's layer, or a banned header, though the target's layer may
# read both), "unseen" (no include root shows the file), "configure" (a
# target in no layer), "link" (a target links, or takes the objects of, a
# higher one or a banned Qt module), "launcher" (a target compiles without
# the check of its own layer). @TREE@ and @QTCORE@ stand for the tree's
# folder and QtCore's include folder.
set(up "../mainwindow/Window_Main.h")
set(faulty_cases
    "relative path from the source|quillmere_core|layer|core/Model.cpp|#include \"../../src/mainwindow/Window_Main.h\""
    "relative path from a sibling folder|quillmere_core|layer|core/Model.cpp|#include \"${up}\""
    "relative path into a window folder below|quillmere_core|layer|mount/Wrapper.cpp|#include \"gui/UnMountProcess.h\""
    "relative path in a header|quillmere_panels|layer|panels/Panel.h|#include \"${up}\""
    "angle brackets up from an include root|quillmere_core|layer|core/Model.h|#include <../../../src/mainwindow/Window_Main.h>"
    "angle brackets up from src|quillmere_core|unseen|core/Model.h|#include <../src/mainwindow/Window_Main.h>"
    "angle brackets, a higher folder|quillmere_core|unseen|core/Model.h|#include <mainwindow/Window_Main.h>"
    "a higher folder, quoted|quillmere_platform|unseen|platform/Service.cpp|#include \"core/gui/Helper.h\""
    "absolute path|quillmere_core|layer|core/Model.cpp|#include \"@TREE@/src/mainwindow/Window_Main.h\""
    "link from outside src|quillmere_core|layer|core/Model.cpp|#include \"@TREE@/elsewhere/Up.h\""
    "macro|quillmere_core|layer|core/Model.cpp|#define UP \"${up}\"\n#include UP"
    "macro of a higher folder|quillmere_core|unseen|core/Model.cpp|#define UP \"mainwindow/Window_Main.h\"\n#include UP"
    "include split by a backslash line end|quillmere_core|layer|core/Model.cpp|#include \\\n    \"${up}\""
    "comment inside the directive|quillmere_core|layer|core/Model.cpp|#include /*c*/ \"${up}\""
    "header in a new folder|quillmere_core|layer|core/Model.cpp|#include \"../shared/Up.h\"|shared/Up.h|#include \"${up}\""
    "header in a folder of no layer|quillmere_core|layer|core/Model.cpp|#include \"../shared/Plain.h\"|shared/Plain.h|#define PLAIN 1"
    "file directly in src|quillmere_core|layer|core/Model.cpp|#include \"../Loose.h\"|Loose.h|#define LOOSE 1"
    "higher folder added to the include folders|quillmere_core|layer|core/Model.cpp|#include \"Window_Main.h\"|CMakeLists.txt|target_include_directories(quillmere_core PRIVATE \${CMAKE_CURRENT_SOURCE_DIR}/mainwindow)"
    "src added to the include folders|quillmere_core|layer|core/Model.cpp|#include \"mainwindow/Window_Main.h\"|CMakeLists.txt|target_include_directories(quillmere_core PRIVATE \${CMAKE_CURRENT_SOURCE_DIR})"
    "higher source in a lower library|quillmere_core|layer|CMakeLists.txt|target_sources(quillmere_core PRIVATE mainwindow/Window_Main.cpp)"
    "target in no layer|quillmere_core|configure|CMakeLists.txt|add_library(stray STATIC core/Model.cpp)"
    "widgets in core|quillmere_core|layer|core/Model.h|#include <QtWidgets/qtwidgets-config.h>"
    "widgets in platform|quillmere_platform|layer|platform/Service.h|#include <QtWidgets/qtwidgets-config.h>"
    "mount library with Qt|voskel3_impl|unseen|voskel3/Child.cpp|#include <QString>"
    "mount library with a Qt header by its path|voskel3_impl|layer|voskel3/Mount.h|#include \"@QTCORE@/qtcore-config.h\""
    "mount library reaching the platform|voskel3_impl|layer|voskel3/Child.cpp|#include \"../platform/Service.h\""
    "mount library, a higher folder|voskel3_impl|unseen|voskel3/Child.cpp|#include \"core/Model.h\""
    "stand-in with widgets|quillmere-netinfo|layer|netsearch/tool/tool.cpp|#include <QtWidgets/qtwidgets-config.h>"
    "stand-in reaching a window|quillmere-netinfo|layer|netsearch/tool/tool.cpp|#include \"../gui/Search.h\""
    "core header read only by the windows, including a window header|quillmere_windows|file|core/Reach.h|#include \"mainwindow/Window_Main.h\"|mainwindow/Actions.cpp|#include \"core/Reach.h\""
    "core header including a window header read before it|quillmere_windows|file|mainwindow/Once.h|#pragma once|core/Again.h|#pragma once\n#include \"mainwindow/Once.h\"|mainwindow/Actions.cpp|#include \"mainwindow/Once.h\"\n#include \"core/Again.h\""
    "core header in a system include folder, including a window header read before it|quillmere_windows|file|CMakeLists.txt|target_include_directories(quillmere_windows SYSTEM PRIVATE \${CMAKE_CURRENT_SOURCE_DIR}/core)|mainwindow/Once.h|#pragma once|core/Again.h|#pragma once\n#include \"mainwindow/Once.h\"|mainwindow/Actions.cpp|#include \"mainwindow/Once.h\"\n#include <Again.h>"
    "widgets in a core header read only by the windows|quillmere_windows|file|core/Wide.h|#include <QtWidgets/qtwidgets-config.h>|mainwindow/Actions.cpp|#include \"core/Wide.h\""
    "precompiled header reused from a higher library|quillmere_core|layer|CMakeLists.txt|add_library(window_pch STATIC mainwindow/Window_Main.cpp)\nqm_layer(window_pch windows)\ntarget_link_libraries(window_pch PUBLIC quillmere_platform)\ntarget_precompile_headers(window_pch PRIVATE mainwindow/Window_Main.h)\ntarget_precompile_headers(quillmere_core REUSE_FROM window_pch)"
    "higher library linked into a lower one|quillmere_core|link|CMakeLists.txt|target_link_libraries(quillmere_core PRIVATE quillmere_windows)"
    "higher library linked through an interface library|quillmere_platform|link|CMakeLists.txt|add_library(bridge INTERFACE)\ntarget_link_libraries(bridge INTERFACE quillmere_panels)\ntarget_link_libraries(quillmere_platform PRIVATE bridge)"
    "objects of a higher library in a lower one|quillmere_core|link|CMakeLists.txt|add_library(window_objs OBJECT mainwindow/Window_Main.cpp)\nqm_layer(window_objs windows)\ntarget_sources(quillmere_core PRIVATE $<TARGET_OBJECTS:window_objs>)"
    "widgets linked into core|quillmere_core|link|CMakeLists.txt|target_link_libraries(quillmere_core PRIVATE Qt6::Widgets)"
    "check switched off for a target|quillmere_core|launcher|CMakeLists.txt|set_target_properties(quillmere_core PROPERTIES CXX_COMPILER_LAUNCHER \"\")|core/Model.cpp|#include \"${up}\""
    "another layer's check for a target|quillmere_core|launcher|CMakeLists.txt|get_target_property(check quillmere_app CXX_COMPILER_LAUNCHER)\nset_target_properties(quillmere_core PROPERTIES CXX_COMPILER_LAUNCHER \"\${check}\")|core/Model.cpp|#include \"${up}\"")

function(run out)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE text)
    set(${out} ${rc} PARENT_SCOPE)
    set(${out}_text "${text}" PARENT_SCOPE)
endfunction()

# Writes the clean text of path (relative to src/), or of every file.
function(write_clean path)
    if(path STREQUAL "" OR path STREQUAL "CMakeLists.txt")
        string(REPLACE "@PROJECT@" "${PROJECT}" top "${top_cmakelists}")
        file(WRITE ${tree}/CMakeLists.txt "${top}")
        file(WRITE ${tree}/src/CMakeLists.txt "${src_cmakelists}")
    endif()
    foreach(entry ${clean_files})
        string(REPLACE "|" ";" parts "${entry}")
        list(POP_FRONT parts p text)
        if(path STREQUAL "" OR path STREQUAL p)
            file(WRITE ${tree}/src/${p} "${text}\n")
        endif()
    endforeach()
endfunction()

file(REMOVE_RECURSE ${tree})
write_clean("")
file(MAKE_DIRECTORY ${tree}/elsewhere)
file(CREATE_LINK ${tree}/src/mainwindow/Window_Main.h ${tree}/elsewhere/Up.h SYMBOLIC)
run(rc ${CMAKE_COMMAND} -S ${tree} -B ${tree}/build -G Ninja)
if(rc EQUAL 0)
    run(rc ${CMAKE_COMMAND} --build ${tree}/build)
endif()
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the clean tree does not build:\n${rc_text}")
endif()

set(failures)
set(n 0)
foreach(entry ${faulty_cases})
    math(EXPR n "${n} + 1")
    string(REPLACE "@TREE@" "${tree}" entry "${entry}")
    string(REPLACE "@QTCORE@" "${QT_CORE_DIR}" entry "${entry}")
    string(REPLACE "|" ";" parts "${entry}")
    list(POP_FRONT parts name target caught)
    # The case's files: its text added to a clean file, or a new file.
    set(added)
    set(edited)
    set(edits ${parts})
    while(edits)
        list(POP_FRONT edits path text)
        if(EXISTS ${tree}/src/${path})
            file(APPEND ${tree}/src/${path} "${text}\n")
            list(APPEND edited ${path})
        else()
            file(WRITE ${tree}/src/${path} "${text}\n")
            list(APPEND added ${tree}/src/${path})
        endif()
    endwhile()
    run(rc ${CMAKE_COMMAND} --build ${tree}/build --target ${target})
    if(caught STREQUAL "layer")
        set(expected "what layer [a-z ]+ may not include")
    elseif(caught STREQUAL "file")
        set(expected "src/[A-Za-z_/]+\\.h is of layer [a-z]+ and may not (include src/[A-Za-z_/]+\\.h, of layer|reach Qt)")
    elseif(caught STREQUAL "unseen")
        set(expected "No such file or directory")
    elseif(caught STREQUAL "link")
        set(expected "\\(layer [a-z]+\\) (reaches [a-z_]+, of layer [a-z]+,|may not reach [A-Za-z0-9:]+, but does) through its")
    elseif(caught STREQUAL "launcher")
        set(expected "\\(layer [a-z]+\\) compiles without the check of its layer")
    else()
        set(expected "is in no layer")
    endif()
    # CMake folds long messages at blanks, where the tree's path is long
    # enough: the expected words are matched with the folds undone.
    string(REGEX REPLACE "[ \t\r\n]+" " " unfolded "${rc_text}")
    if(rc EQUAL 0)
        list(APPEND failures "not caught: ${name}")
    elseif(NOT unfolded MATCHES "${expected}")
        list(APPEND failures "${name}: failed, but not with \"${expected}\":\n${rc_text}")
    endif()
    # Back to the clean tree.
    if(added)
        file(REMOVE ${added})
    endif()
    foreach(path ${edited})
        write_clean(${path})
    endforeach()
endforeach()

# The clean tree builds again: no case left anything behind.
run(rc ${CMAKE_COMMAND} --build ${tree}/build)
if(NOT rc EQUAL 0)
    list(APPEND failures "the clean tree does not build after the cases:\n${rc_text}")
endif()

if(failures)
    list(JOIN failures "\n" text)
    message(FATAL_ERROR "${text}")
endif()
message(STATUS "clean tree built; ${n} faulty trees failed as they should")
