# What a test (or helper) source needs, read from what it includes and names:
#   support  quillmere_testsupport_core when every project header it includes,
#            its own folder's included, needs no widgets (then a widget
#            include reaching the core layers breaks its build);
#            quillmere_testsupport (with the windows) otherwise
#   helpers  the helper programs and mount-library stand-ins it starts
#            (helper_<name>, mountlib_<name>), named in it or in a header of
#            its folder or of tests/support that it includes
#   sshd     "sshd" when it starts the loopback sshd
# tests/CMakeLists.txt reads them when it configures; in script mode this file
# reads them again at build time, after an edit (see there).

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    cmake_minimum_required(VERSION 3.25)
endif()

# Adds to the parent's support, helpers, sshd and files what src needs.
function(qm_test_needs_of src support_dir widget_dirs)
    get_filename_component(dir ${src} DIRECTORY)
    file(STRINGS ${src} includes REGEX "^#include")
    file(STRINGS ${src} named REGEX "(helper|mountlib)_[a-z0-9]+")
    foreach(line ${named})
        string(REGEX MATCHALL "(helper|mountlib)_[a-z0-9]+" names "${line}")
        list(APPEND helpers ${names})
    endforeach()
    foreach(line ${includes})
        set(widgets FALSE)
        if(line MATCHES "<(Q[A-Za-z]+)>")
            foreach(wdir ${widget_dirs})
                if(EXISTS ${wdir}/${CMAKE_MATCH_1})
                    set(widgets TRUE)
                endif()
            endforeach()
        endif()
        if(line MATCHES "#include \"LoopbackSshd.h\"")
            set(sshd sshd)
        endif()
        if(widgets OR line MATCHES "\"(core/gui|platform/gui|panels|mainwindow|mount/gui|netsearch/gui|app)/")
            set(support quillmere_testsupport)
        elseif(line MATCHES "\"([A-Za-z_]+\\.h)\"")
            set(h ${CMAKE_MATCH_1})
            foreach(candidate ${support_dir}/gui/${h} ${dir}/${h} ${support_dir}/${h})
                if(EXISTS ${candidate} AND NOT candidate IN_LIST files)
                    list(APPEND files ${candidate})
                    if(candidate STREQUAL "${support_dir}/gui/${h}")
                        set(support quillmere_testsupport)
                    endif()
                    qm_test_needs_of(${candidate} ${support_dir} "${widget_dirs}")
                    break()
                endif()
            endforeach()
        endif()
    endforeach()
    foreach(v support helpers sshd files)
        set(${v} "${${v}}" PARENT_SCOPE)
    endforeach()
endfunction()

# The needs of src as one text ("support,helper,...;sshd"), and the headers read.
function(qm_test_needs src support_dir widget_dirs out_needs out_files)
    set(support quillmere_testsupport_core)
    set(helpers)
    set(sshd)
    set(files)
    qm_test_needs_of(${src} ${support_dir} "${widget_dirs}")
    list(REMOVE_DUPLICATES helpers)
    list(SORT helpers)
    list(JOIN helpers "," helpers)
    set(${out_needs} "${support}:${helpers}:${sshd}" PARENT_SCOPE)
    set(${out_files} "${files}" PARENT_SCOPE)
endfunction()

# Writes text to file unless it holds that already (an unchanged file keeps
# its time, and nothing configures again).
function(qm_test_needs_write file text)
    set(before "")
    if(EXISTS ${file})
        file(READ ${file} before)
    endif()
    if(NOT before STREQUAL text)
        file(WRITE ${file} "${text}")
    endif()
endfunction()

# Script mode: -DSRC=<test source> -DSUPPORT_DIR=<tests/support>
# -DWIDGET_DIRS=<dirs, joined with |> -DOUT=<file of its needs>; OUT.d lists
# the files read, so that an edit of any of them reads them again. A source
# that is gone (a test removed or renamed) leaves its needs as they were: the
# configure that the same build runs drops its test.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE AND NOT EXISTS "${SRC}")
    string(REPLACE " " "\\ " text "${OUT}:")
    file(WRITE ${OUT}.d "${text}\n")
elseif(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    string(REPLACE "|" ";" dirs "${WIDGET_DIRS}")
    qm_test_needs(${SRC} ${SUPPORT_DIR} "${dirs}" needs files)
    qm_test_needs_write(${OUT} "${needs}")
    string(REPLACE " " "\\ " text "${OUT}:")
    foreach(f ${SRC} ${files})
        string(REPLACE " " "\\ " f "${f}")
        string(APPEND text " ${f}")
    endforeach()
    file(WRITE ${OUT}.d "${text}\n")
endif()
