# Fails when a source file under src/ includes a header of a higher layer,
# when a layer without widgets names the Widgets module, or when the mount
# library includes Qt or anything of the application. Run at every build
# (target quillmere_layers, which every library depends on):
#   cmake -DSRC=<src folder> -P CheckLayers.cmake
#
# A quoted include is looked for beside the including file first, then in
# src/ (as the compiler does), so "../mount/gui/X.h" counts as mount/gui. An
# angle-bracket include counts when its first folder is a project folder.

cmake_minimum_required(VERSION 3.25)

# Layers, lowest first: 0 the mount library (no Qt), 1 platform services,
# 2 core (with the files directly in mount/ and netsearch/, and the network
# stand-in netsearch/tool), 3 widget helpers, 4 panels, 5 windows, 6 app.
# -1: not a layer (outside src/, or a file directly in it).
function(qm_layer path out)
    if(path MATCHES "^voskel3/")
        set(l 0)
    elseif(path MATCHES "^(core/gui|platform/gui)/")
        set(l 3)
    elseif(path MATCHES "^platform/")
        set(l 1)
    elseif(path MATCHES "^(core|mount|netsearch)/[^/]+$" OR path MATCHES "^netsearch/tool/")
        set(l 2)
    elseif(path MATCHES "^panels/")
        set(l 4)
    elseif(path MATCHES "^(mainwindow|mount/gui|netsearch/gui)/")
        set(l 5)
    elseif(path MATCHES "^app/")
        set(l 6)
    else()
        set(l -1)
    endif()
    set(${out} ${l} PARENT_SCOPE)
endfunction()

set(QM_PROJECT_FOLDERS "voskel3|platform|core|mount|netsearch|panels|mainwindow|app")

# The file an include line names, relative to SRC ("" when it names none of
# the project's).
function(qm_included file line out)
    set(target "")
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
        set(name ${CMAKE_MATCH_1})
        get_filename_component(dir ${file} DIRECTORY)
        if(dir)
            cmake_path(SET beside NORMALIZE "${dir}/${name}")
        else()
            cmake_path(SET beside NORMALIZE "${name}")
        endif()
        if(EXISTS ${SRC}/${beside})
            set(target ${beside})
        else()
            cmake_path(SET target NORMALIZE "${name}")
        endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
        cmake_path(SET name NORMALIZE "${CMAKE_MATCH_1}")
        if(name MATCHES "^(${QM_PROJECT_FOLDERS})/")
            set(target ${name})
        endif()
    endif()
    set(${out} "${target}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.cpp)
list(SORT files)
set(faults)
foreach(f ${files})
    qm_layer(${f} own)
    if(own LESS 0)
        continue()
    endif()
    file(STRINGS ${SRC}/${f} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${includes})
        qm_included(${f} "${line}" target)
        if(target)
            qm_layer(${target} theirs)
            if(theirs GREATER own)
                list(APPEND faults "${f}: ${line}")
                continue()
            endif()
        endif()
        if(own EQUAL 0 AND line MATCHES "[<\"]Q[A-Za-z0-9_]*[/>\"]")
            list(APPEND faults "${f}: ${line} (the mount library uses no Qt)")
        elseif(own LESS 3 AND line MATCHES "QtWidgets")
            list(APPEND faults "${f}: ${line}")
        endif()
    endforeach()
endforeach()
if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Includes that point up the layers:\n  ${text}")
endif()
