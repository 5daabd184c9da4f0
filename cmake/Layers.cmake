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
# Two things hold a target to its layer:
# - Include roots. Each layer has its own root in the build tree,
#   <build>/layers/<name>, holding a link to each header of its folders under
#   the same path as in src/ ("core/AsyncShellClass.h"). A target gets its
#   own layer's root and the lower ones', and no root that shows a higher
#   layer; there is no include root on src/ itself.
# - The compile itself. Every compile runs through cmake/layer-compile.sh,
#   which reads the compiler's list of the files it read (its depfile) before
#   the build uses it. It resolves links and fails the compile, removing the
#   object, when one of them lies in src/ in a layer above the target's or in
#   a folder of no layer, or is a header the target's layer may not reach
#   (Qt for the mount library, QtWidgets for platform and core). So an
#   include that points up fails however it is spelled and wherever it is
#   found.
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
    file(REMOVE_RECURSE ${root})
    set(index 0)
    set(names)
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
        math(EXPR index "${index} + 1")
    endforeach()
    set_property(GLOBAL PROPERTY QM_LAYER_NAMES ${names})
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
