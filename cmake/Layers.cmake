# The layers of src/, lowest first, and how the build holds every compiled
# file to them. One entry per layer: name|folders of src/ (a folder holds its
# own files, not its subfolders')|what a target of that layer may not reach.
set(QM_LAYERS
    "mountlib|voskel3|qt"
    "platform|platform|widgets"
    "core|core mount netsearch netsearch/tool|widgets"
    "ui|core/gui platform/gui|"
    "panels|panels|"
    "windows|mainwindow mount/gui netsearch/gui|"
    "app|app|")
#
# Three things hold a target, and each file, to its layer:
# - Include roots. Each layer has its own root in the build tree,
#   <build>/layers/<name>, holding a link to each header of its folders under
#   the same path as in src/ ("core/AsyncShellClass.h"). A target gets its
#   own layer's root and the lower ones', and no root that shows a higher
#   layer; there is no include root on src/ itself.
# - The compile itself. Every compile runs through cmake/layer-compile.sh,
#   which resolves links in what the compile read and fails it, removing the
#   object, when
#   - a file the compiler read (its depfile; a precompiled header's files
#     too) lies in src/ in a layer above the target's or in a folder of no
#     layer, or is a header the target's layer may not reach (Qt for the
#     mount library, QtWidgets for platform and core);
#   - a file of src/ includes one of a layer above its own folder's, or a
#     header its layer may not reach, whichever target compiles it (the
#     include tree of a preprocessing pass, every directive counted, a
#     skipped re-include too).
#   So an include that points up fails however it is spelled, wherever it
#   is found and whichever file it is written in.
# - The end of the configure (qm_layers_check_targets). Every target that
#   compiles does so through the check of its own layer: a compiler launcher
#   set otherwise fails. No target of a layer links, or takes the objects or
#   files of, a target of a higher layer or of none, or a Qt module its
#   layer may not reach.
#
# Targets outside src/ (tests, benchmarks) are checked as the layer they
# name, or as above every layer: what they read of src/ must lie in a layer.

set(QM_LAYER_LAUNCHER ${CMAKE_CURRENT_LIST_DIR}/layer-compile.sh)

# Reads the table, makes the include roots and writes the launcher's table
# (<build>/layers/table-<hash>). src: the folder the layers' folders are in.
function(qm_layers_init src)
    find_program(QM_BASH bash REQUIRED)
    get_filename_component(src ${src} REALPATH)
    set(root ${CMAKE_BINARY_DIR}/layers)
    set(table "src ${src}\n")
    # What a layer may not reach: every include folder of Qt (its platform's
    # too), or the Widgets module's own.
    get_target_property(qt_dirs Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
    if(TARGET Qt6::Platform)
        get_target_property(platform_dirs Qt6::Platform INTERFACE_INCLUDE_DIRECTORIES)
        list(APPEND qt_dirs ${platform_dirs})
    endif()
    list(REMOVE_DUPLICATES qt_dirs)
    get_target_property(widgets_dirs Qt6::Widgets INTERFACE_INCLUDE_DIRECTORIES)
    list(FILTER widgets_dirs INCLUDE REGEX "/QtWidgets$")
    foreach(kind qt widgets)
        foreach(dir ${${kind}_dirs})
            get_filename_component(dir ${dir} REALPATH)
            string(APPEND table "banned ${kind} ${dir}\n")
        endforeach()
    endforeach()
    # Where the compiler looks after the folders it is given: where a
    # directive it skipped may have pointed.
    foreach(dir ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
        string(APPEND table "sysdir ${dir}\n")
    endforeach()
    file(REMOVE_RECURSE ${root})
    set(index 0)
    set(names)
    set(all_bans)
    foreach(entry ${QM_LAYERS})
        string(REPLACE "|" ";" parts "${entry}")
        list(GET parts 0 name)
        list(GET parts 1 folders)
        list(GET parts 2 bans)
        string(REPLACE " " ";" folders "${folders}")
        string(APPEND table "layer ${index} ${name} ${bans}\n")
        foreach(folder ${folders})
            string(APPEND table "folder ${index} ${folder}\n")
            file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${src} ${src}/${folder}/*.h)
            foreach(h ${headers})
                get_filename_component(dir ${root}/${name}/${h} DIRECTORY)
                file(MAKE_DIRECTORY ${dir})
                file(CREATE_LINK ${src}/${h} ${root}/${name}/${h} SYMBOLIC)
            endforeach()
        endforeach()
        file(MAKE_DIRECTORY ${root}/${name})
        set_property(GLOBAL PROPERTY QM_LAYER_INDEX_${name} ${index})
        list(APPEND names ${name})
        list(APPEND all_bans "${bans}-")
        math(EXPR index "${index} + 1")
    endforeach()
    set_property(GLOBAL PROPERTY QM_LAYER_NAMES ${names})
    set_property(GLOBAL PROPERTY QM_LAYER_BANS "${all_bans}")
    # The table's name tells its content and the check's own, so that a
    # change of either changes every compile command and compiles (and
    # checks) everything again.
    file(READ ${QM_LAYER_LAUNCHER} check)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QM_LAYER_LAUNCHER})
    string(SHA1 hash "${table}${check}")
    string(SUBSTRING ${hash} 0 12 hash)
    file(WRITE ${root}/table-${hash} "${table}")

    # What compiles outside the layers (tests, benchmarks) is checked as
    # above all of them. A launcher of the user's own (ccache) runs inside
    # the check.
    set(launch ${QM_BASH} ${QM_LAYER_LAUNCHER} ${root}/table-${hash})
    set_property(GLOBAL PROPERTY QM_LAYER_LAUNCH ${launch})
    set_property(GLOBAL PROPERTY QM_USER_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launch} ${index} -- ${CMAKE_CXX_COMPILER_LAUNCHER} PARENT_SCOPE)
    set(CMAKE_C_COMPILER_LAUNCHER ${launch} ${index} -- ${CMAKE_CXX_COMPILER_LAUNCHER} PARENT_SCOPE)
    # Last of all the configure does, after what the project's own deferred
    # calls add.
    cmake_language(DEFER CALL cmake_language DEFER CALL qm_layers_check_targets)
endfunction()

# Puts target in layer: it compiles with that layer's include roots and the
# lower ones' (handed on to what links it, unless it is an executable) and
# is checked against that layer.
function(qm_layer target layer)
    get_property(index GLOBAL PROPERTY QM_LAYER_INDEX_${layer})
    if(index STREQUAL "")
        message(FATAL_ERROR "${target}: no layer named ${layer}")
    endif()
    get_property(names GLOBAL PROPERTY QM_LAYER_NAMES)
    get_target_property(type ${target} TYPE)
    set(scope PUBLIC)
    if(type STREQUAL "EXECUTABLE")
        set(scope PRIVATE)
    endif()
    foreach(i RANGE ${index})
        list(GET names ${i} name)
        target_include_directories(${target} ${scope} ${CMAKE_BINARY_DIR}/layers/${name})
    endforeach()
    get_property(launch GLOBAL PROPERTY QM_LAYER_LAUNCH)
    get_property(user GLOBAL PROPERTY QM_USER_LAUNCHER)
    set(launcher ${launch} ${index} -- ${user})
    set_target_properties(${target} PROPERTIES
        QM_LAYER ${layer}
        CXX_COMPILER_LAUNCHER "${launcher}"
        C_COMPILER_LAUNCHER "${launcher}")
endfunction()

# Fails the configure when a target of src/ (dir and below) that compiles
# anything was given no layer.
function(qm_layers_verify dir)
    get_directory_property(targets DIRECTORY ${dir} BUILDSYSTEM_TARGETS)
    foreach(t ${targets})
        get_target_property(type ${t} TYPE)
        if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
            get_target_property(layer ${t} QM_LAYER)
            if(NOT layer)
                message(FATAL_ERROR "${t} (${dir}) is in no layer: give it one with qm_layer()")
            endif()
        endif()
    endforeach()
    get_directory_property(subdirs DIRECTORY ${dir} SUBDIRECTORIES)
    foreach(sub ${subdirs})
        qm_layers_verify(${sub})
    endforeach()
endfunction()

# The targets of dir and the folders below it.
function(qm_layers_targets dir out)
    get_directory_property(found DIRECTORY ${dir} BUILDSYSTEM_TARGETS)
    get_directory_property(subdirs DIRECTORY ${dir} SUBDIRECTORIES)
    foreach(sub ${subdirs})
        qm_layers_targets(${sub} more)
        list(APPEND found ${more})
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# The targets that item of a target's property names: the item itself, or
# each target named inside its generator expressions ($<LINK_ONLY:x>,
# $<TARGET_OBJECTS:x>, $<TARGET_FILE:x>, $<$<CONFIG:Debug>:x>).
function(qm_layers_item_targets item plain out)
    set(found)
    if(item MATCHES "\\$<")
        string(REPLACE "$<" ";" pieces "${item}")
        string(REPLACE ">" ";" pieces "${pieces}")
        string(REPLACE "," ";" pieces "${pieces}")
        foreach(piece ${pieces})
            string(REGEX REPLACE "^[A-Z_0-9]*:" "" piece "${piece}")
            if(piece AND TARGET ${piece})
                list(APPEND found ${piece})
            endif()
        endforeach()
    elseif(plain AND TARGET ${item})
        list(APPEND found ${item})
    endif()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# The layer number of target t: its layer's, or one above every layer for a
# target of none.
function(qm_layers_index t out)
    get_target_property(layer ${t} QM_LAYER)
    get_property(names GLOBAL PROPERTY QM_LAYER_NAMES)
    list(LENGTH names index)
    if(layer)
        get_property(index GLOBAL PROPERTY QM_LAYER_INDEX_${layer})
        if(index STREQUAL "")
            message(FATAL_ERROR "${t}: no layer named ${layer}")
        endif()
    endif()
    set(${out} ${index} PARENT_SCOPE)
endfunction()

# Run at the end of the configure (qm_layers_init defers it), when every
# target and its properties are known. Fails the configure when
# - a target that compiles does not compile through the check of its own
#   layer (its CXX_COMPILER_LAUNCHER or C_COMPILER_LAUNCHER set otherwise:
#   emptied, another layer's, a launcher of its own);
# - a target of a layer reaches a target of a higher layer, or of none, or a
#   Qt module its layer may not reach, through what it links (its
#   LINK_LIBRARIES, INTERFACE_LINK_LIBRARIES, and targets named in its
#   LINK_OPTIONS, INTERFACE_LINK_OPTIONS) or the objects or files of another
#   target among its sources ($<TARGET_OBJECTS:x> in SOURCES or
#   INTERFACE_SOURCES). A library of no layer that is not built here (Qt's,
#   an INTERFACE library) is looked through to what it links in turn.
function(qm_layers_check_targets)
    get_property(launch GLOBAL PROPERTY QM_LAYER_LAUNCH)
    get_property(user GLOBAL PROPERTY QM_USER_LAUNCHER)
    get_property(names GLOBAL PROPERTY QM_LAYER_NAMES)
    get_property(bans GLOBAL PROPERTY QM_LAYER_BANS)
    list(LENGTH names outside)
    list(APPEND names "outside the layers")
    qm_layers_targets(${CMAKE_SOURCE_DIR} targets)
    set(faults)
    foreach(t ${targets})
        get_target_property(type ${t} TYPE)
        if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
            continue()
        endif()
        qm_layers_index(${t} index)
        list(GET names ${index} name)
        set(expected ${launch} ${index} -- ${user})
        foreach(lang CXX C)
            get_target_property(launcher ${t} ${lang}_COMPILER_LAUNCHER)
            if(NOT launcher STREQUAL "${expected}")
                string(REPLACE ";" " " launcher "${launcher}")
                list(APPEND faults "${t} (layer ${name}) compiles without the check of its layer: its ${lang}_COMPILER_LAUNCHER is \"${launcher}\", not the one cmake/Layers.cmake gives it")
            endif()
        endforeach()
        if(index EQUAL outside)
            continue()
        endif()
        list(GET bans ${index} banned)
        # Each target reached, with the property of t it came through; a
        # library of no layer from outside is looked through.
        set(queue)
        foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES LINK_OPTIONS INTERFACE_LINK_OPTIONS SOURCES INTERFACE_SOURCES)
            set(plain OFF)
            if(prop MATCHES "LINK_LIBRARIES$")
                set(plain ON)
            endif()
            get_target_property(items ${t} ${prop})
            if(NOT items)
                continue()
            endif()
            foreach(item ${items})
                qm_layers_item_targets("${item}" ${plain} found)
                foreach(u ${found})
                    list(APPEND queue "${u}|${prop}")
                endforeach()
            endforeach()
        endforeach()
        set(seen)
        while(queue)
            list(POP_FRONT queue entry)
            string(REPLACE "|" ";" entry "${entry}")
            list(GET entry 0 u)
            list(GET entry 1 prop)
            get_target_property(aliased ${u} ALIASED_TARGET)
            if(aliased)
                set(u ${aliased})
            endif()
            if(u IN_LIST seen OR u STREQUAL t)
                continue()
            endif()
            list(APPEND seen ${u})
            get_target_property(layer ${u} QM_LAYER)
            get_target_property(imported ${u} IMPORTED)
            get_target_property(utype ${u} TYPE)
            if(banned MATCHES "qt" AND u MATCHES "^Qt6?::"
               OR banned MATCHES "widgets" AND u MATCHES "^Qt6?::Widgets$")
                list(APPEND faults "${t} (layer ${name}) may not reach ${u}, but does through its ${prop}")
            elseif(layer OR NOT (imported OR utype STREQUAL "INTERFACE_LIBRARY"))
                qm_layers_index(${u} uindex)
                if(uindex EQUAL outside)
                    list(APPEND faults "${t} (layer ${name}) reaches ${u}, of no layer, through its ${prop}")
                elseif(uindex GREATER index)
                    list(GET names ${uindex} uname)
                    list(APPEND faults "${t} (layer ${name}) reaches ${u}, of layer ${uname}, through its ${prop}")
                endif()
            else()
                get_target_property(items ${u} INTERFACE_LINK_LIBRARIES)
                if(items)
                    foreach(item ${items})
                        qm_layers_item_targets("${item}" ON found)
                        foreach(v ${found})
                            list(APPEND queue "${v}|${prop} (by way of ${u})")
                        endforeach()
                    endforeach()
                endif()
            endif()
        endwhile()
    endforeach()
    if(faults)
        list(JOIN faults "\n  " text)
        message(FATAL_ERROR "The layers (cmake/Layers.cmake) do not hold:\n  ${text}")
    endif()
endfunction()
