#!/usr/bin/env bash
# Runs one compile and holds what it read to the layers (see
# cmake/Layers.cmake); CMake puts it before every compiler command:
#   layer-compile.sh <table> <layer number> -- <compiler> <arguments>...
# Two checks, each on what the compile read, every path resolved to its real
# one:
# - The target's layer. The compiler's depfile (-MF, with -fpch-deps so that
#   a precompiled header's own files are named too) lists every file the
#   compile read, however its include was spelled (the include tree below
#   adds what it entered). One that lies in src/ in a layer above the
#   target's or in a folder of no layer, or in an include folder the
#   target's layer may not reach, fails the compile.
# - Each file's own layer. A preprocessing pass run beside the compile
#   (-E -fdirectives-only -dI) gives the include tree and every #include
#   directive, one that the compiler skipped because the file was read
#   before (an include guard, #pragma once) too. A file of src/ may include
#   only files of its own layer or lower ones, and nothing its layer may not
#   reach; a file outside src/ (a generated one) is held to the layer of the
#   file of src/ that included it.
# A failed check removes the object and the depfile.
set -u
table=$1
own=$2
shift 3
args=("$@")

depfile=""
object=""
source=""
# The include search, in the compiler's order: "..." looks first in the
# including file's folder, then the -iquote folders; both forms then in the
# -I, -isystem, the compiler's own and the -idirafter folders.
quote_dirs=()
plain_dirs=()
system_dirs=()
after_dirs=()
n=${#args[@]}
for ((i = 0; i < n; i++)); do
    a=${args[i]}
    next=${args[i + 1]-}
    case $a in
    -MF) depfile=$next ;;
    -MF*) depfile=${a#-MF} ;;
    -o) object=$next ;;
    -c) source=$next ;;
    -iquote) quote_dirs+=("$next") ;;
    -iquote*) quote_dirs+=("${a#-iquote}") ;;
    -I) plain_dirs+=("$next") ;;
    -I*) plain_dirs+=("${a#-I}") ;;
    -isystem) system_dirs+=("$next") ;;
    -isystem*) system_dirs+=("${a#-isystem}") ;;
    -idirafter) after_dirs+=("$next") ;;
    -idirafter*) after_dirs+=("${a#-idirafter}") ;;
    esac
done
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
if [ -z "$depfile" ]; then
    # A compile that writes no depfile gets one of its own.
    depfile=$work/depfile
    args+=(-MD -MF "$depfile")
fi

# The same command, preprocessing only, its output on stdout.
pre=()
skip=0
for a in "${args[@]}"; do
    if ((skip)); then
        skip=0
        continue
    fi
    case $a in
    -o | -MF | -MT | -MQ) skip=1 ;;
    -MD | -MMD | -MF* | -MT* | -MQ* | -c) ;;
    *) pre+=("$a") ;;
    esac
done

# The include tree: line markers ("# <line> "<file>" <flags>": 1 entering a
# file, 2 back in it, 3 a system header) and the directives themselves.
{
    "${pre[@]}" -E -fdirectives-only -dI -o - 2>"$work/tree.err"
    echo $? >"$work/tree.rc"
} | grep -a -E '^(# [0-9]+ "|#include|#import)' >"$work/tree" &
"${args[@]}" -fpch-deps
rc=$?
wait
((rc)) && exit $rc
if [ "$(cat "$work/tree.rc")" != 0 ]; then
    rm -f -- "$object" "$depfile"
    echo "${source:-$object}: error: the layer check could not read the compile's includes:" >&2
    cat "$work/tree.err" >&2
    exit 1
fi

declare -A folder_layer=()
sys_dirs=()
layer_name=()
layer_bans=()
banned_qt=()
banned_widgets=()
# The table's lines: "src <folder>", "layer <number> <name> [<bans>]",
# "folder <number> <folder of src/>", "banned <qt|widgets> <folder>",
# "sysdir <the compiler's own include folder>".
while read -r kind rest; do
    word=${rest%% *}
    tail=${rest#"$word"}
    tail=${tail# }
    case $kind in
    src) src=$rest ;;
    layer)
        read -r name bans <<<"$tail"
        layer_name[word]=$name
        layer_bans[word]=$bans
        ;;
    folder) folder_layer[$tail]=$word ;;
    banned) [ "$word" = qt ] && banned_qt+=("$tail") || banned_widgets+=("$tail") ;;
    sysdir) sys_dirs+=("$rest") ;;
    esac
done <"$table"
bans=${layer_bans[own]:-}
banned=()
case $bans in *qt*) banned+=("${banned_qt[@]}") ;; esac
case $bans in *widgets*) banned+=("${banned_widgets[@]}") ;; esac
own_name=${layer_name[own]:-"outside the layers"}

# Each file by its own layer. Three passes over the tree, the real paths of
# what a pass names looked up at once after it: the first names every file
# entered; the second every place a skipped directive of a file held to a
# layer may have meant; the third checks. A file of src/ sets the layer that
# what it includes is held to (its "bound"); other files pass on their
# includer's.
# shellcheck disable=SC2016
walk_program='
function unquote(s,    out, i, c) {
    out = ""
    for (i = 1; i <= length(s); i++) {
        c = substr(s, i, 1)
        if (c == "\\" && i < length(s)) {
            i++
            c = substr(s, i, 1)
        }
        out = out c
    }
    return out
}
function shown(path) {
    if (index(path, src "/") == 1)
        return "src/" substr(path, length(src) + 2)
    return path
}
function layer_of(path,    rel, folder) {
    if (index(path, src "/") != 1)
        return -2
    rel = substr(path, length(src) + 2)
    folder = rel
    if (!sub(/\/[^\/]*$/, "", folder))
        return -1
    return (folder in folder_layer) ? folder_layer[folder] : -1
}
# The banned folder of layer l that path lies in, unless own bans it too
# (the target check names it then).
function banned_for(l, path,    k) {
    for (k = 1; k <= nbanned; k++)
        if (index(path, banned_dir[k] "/") == 1 && index(layer_bans[l], banned_kind[k]) && !index(layer_bans[own], banned_kind[k]))
            return banned_dir[k]
    return ""
}
function emit(path) {
    if (!(path in emitted)) {
        emitted[path] = 1
        print path
    }
}
function set_root(name,    r, l) {
    stack[0] = name
    if (mode == 1 && name !~ /^</)
        emit(name)
    bound[0] = own
    from[0] = ""
    if (mode > 1 && name !~ /^</) {
        r = real[name]
        l = layer_of(r)
        if (l >= 0 && l < own) {
            bound[0] = l
            from[0] = r
        }
    }
}
function chain(last,    k, text) {
    text = "    " stack[0]
    for (k = 1; k <= d; k++)
        text = text "\n    includes " stack[k]
    if (last != "")
        text = text "\n    includes " last " (read before, so skipped here)"
    return text
}
function fault(parent, r, l, last,    key, dir) {
    if (mode != 3)
        return
    if (l >= 0) {
        if (l <= bound[parent] || l > own)
            return
        key = from[parent] SUBSEP r
        if (key in reported)
            return
        reported[key] = 1
        print "  " shown(from[parent]) " is of layer " layer_name[bound[parent]] " and may not include " shown(r) ", of layer " layer_name[l]
        print chain(last)
        return
    }
    if (from[parent] == "")
        return
    dir = banned_for(bound[parent], r)
    if (dir == "" || (from[parent] SUBSEP dir) in reported)
        return
    reported[from[parent] SUBSEP dir] = 1
    print "  " shown(from[parent]) " is of layer " layer_name[bound[parent]] " and may not reach " substr(dir, match(dir, /[^\/]*$/)) ": " r
    print chain(last)
}
function enter(name,    parent, r, l) {
    parent = d
    d++
    stack[d] = name
    in_system[d] = is_system
    known[name] = 1
    if (mode == 1) {
        emit(name)
        return
    }
    r = real[name]
    if (mode == 3 && !(r in seen))
        print r >read
    seen[r] = 1
    l = layer_of(r)
    fault(parent, r, l, "")
    if (l >= 0) {
        bound[d] = l
        from[d] = r
    } else {
        bound[d] = bound[parent]
        from[d] = from[parent]
    }
}
# A directive the compiler did not follow into a file: the file it names was
# read before. Where it is looked for in turn; the first place that holds a
# file the compile read is the one.
function skipped(    spelled, kind, n, k, dir, r) {
    spelled = pending
    kind = pending_kind
    pending = ""
    # A system header outside src/ (those of Qt) is no file of a layer; one
    # that no file of src/ included is held to the layer of the target,
    # which the check of the target covers.
    if (mode == 1 || from[d] == "" || in_system[d] && index(real[stack[d]], src "/") != 1)
        return
    n = 0
    if (substr(spelled, 1, 1) == "/")
        place[++n] = spelled
    else {
        if (kind == "quote") {
            dir = stack[d]
            place[++n] = sub(/\/[^\/]*$/, "", dir) ? dir "/" spelled : spelled
            for (k = 1; k <= nquote; k++)
                place[++n] = quote_dir[k] "/" spelled
        }
        for (k = 1; k <= nsearch; k++)
            place[++n] = search_dir[k] "/" spelled
    }
    for (k = 1; k <= n; k++) {
        if (mode == 2) {
            emit(place[k])
            if (place[k] in known)
                return
        } else {
            r = real[place[k]]
            if (r in seen) {
                fault(d, r, layer_of(r), spelled)
                return
            }
        }
    }
}
BEGIN {
    while ((getline line < table) > 0) {
        split(line, w, " ")
        if (w[1] == "src")
            src = substr(line, 5)
        else if (w[1] == "layer") {
            layer_name[w[2]] = w[3]
            layer_bans[w[2]] = w[4] " " w[5]
        } else if (w[1] == "folder")
            folder_layer[substr(line, length(w[1] w[2]) + 3)] = w[2]
        else if (w[1] == "banned") {
            banned_kind[++nbanned] = w[2]
            banned_dir[nbanned] = substr(line, length(w[1] w[2]) + 3)
        }
    }
    if (!(own in layer_name))
        layer_name[own] = "outside the layers"
    nquote = ENVIRON["QM_QUOTE_DIRS"] == "" ? 0 : split(ENVIRON["QM_QUOTE_DIRS"], quote_dir, "\n")
    nsearch = ENVIRON["QM_SEARCH_DIRS"] == "" ? 0 : split(ENVIRON["QM_SEARCH_DIRS"], search_dir, "\n")
    if (mode > 1)
        while ((getline line < map) > 0) {
            t = index(line, "\t")
            real[substr(line, 1, t - 1)] = substr(line, t + 1)
        }
    d = 0
    pending = ""
}
/^# [0-9]/ {
    q = index($0, "\"")
    match($0, /"[ 0-9]*$/)
    name = unquote(substr($0, q + 1, RSTART - q - 1))
    flags = " " substr($0, RSTART + 1) " "
    is_system = index(flags, " 3 ") > 0
    if (index(flags, " 1 ")) {
        pending = ""
        enter(name)
        next
    }
    if (pending != "" && (index(flags, " 2 ") || name != stack[d]))
        skipped()
    if (index(flags, " 2 ")) {
        if (d > 0)
            d--
    } else if (d == 0)
        set_root(name)
    next
}
{
    if (pending != "")
        skipped()
    line = $0
    pending_kind = "search"
    q = index(line, "\"")
    a = index(line, "<")
    if (q && (!a || q < a)) {
        pending_kind = "quote"
        line = substr(line, q + 1)
        sub(/"[^"]*$/, "", line)
    } else if (a) {
        line = substr(line, a + 1)
        sub(/>[^>]*$/, "", line)
    } else
        next
    pending = line
}
END {
    if (pending != "")
        skipped()
}'
export QM_QUOTE_DIRS QM_SEARCH_DIRS
QM_QUOTE_DIRS=$(printf '%s\n' "${quote_dirs[@]}")
QM_SEARCH_DIRS=$(printf '%s\n' "${plain_dirs[@]}" "${system_dirs[@]}" "${sys_dirs[@]}" "${after_dirs[@]}")
walk() {
    awk -v mode="$1" -v own="$own" -v table="$table" -v map="$work/map" -v read="$work/read" \
        "$walk_program" "$work/tree"
}
# Adds "<name>\t<real path>" to the map for each name in file $1.
# shellcheck disable=SC2094 # $1 is read twice, the map written
resolve() {
    xargs -d '\n' -r realpath -m -- <"$1" | paste "$1" - >>"$work/map"
}
: >"$work/map"
: >"$work/read"
walk 1 >"$work/names"
resolve "$work/names"
walk 2 >"$work/places"
resolve "$work/places"
walk 3 >"$work/faults"

# What the target's layer is checked on: the depfile ("<object>: <file>
# <file> \" lines, a space in a name written "\ ") and the files the
# include tree entered. Each file is resolved to its real path; only those
# in src/ or in a banned folder are kept.
keep=(-e "$src/")
for dir in "${banned[@]}"; do
    keep+=(-e "$dir/")
done
mapfile -t real < <(
    {
        sed -e '1s/^[^:]*://' -e 's/\\$//' -e 's/^ *//' -e 's/\([^\\]\) \+/\1\n/g' \
            -e 's/\\ / /g; s/\\#/#/g; s/\$\$/$/g' "$depfile" |
            grep -v '^$' | tr '\n' '\0' | xargs -0 -r realpath -m --
        cat "$work/read"
    } | grep -F "${keep[@]}" | awk '!seen[$0]++'
)

# A file of src/ above the layer or of no layer is named each; a banned
# folder once, by the first of its files the compile read.
declare -A fault_of=()
declare -A banned_seen=()
culprits=()
for f in "${real[@]}"; do
    [ -n "${fault_of[$f]-}" ] && continue
    fault=""
    case $f in
    "$src"/*)
        rel=${f#"$src"/}
        folder=${rel%/*}
        [ "$folder" = "$rel" ] && folder=""
        layer=""
        [ -n "$folder" ] && layer=${folder_layer[$folder]-}
        if [ -z "$layer" ]; then
            fault="src/$rel is in a folder of no layer"
        elif ((layer > own)); then
            fault="src/$rel is of layer ${layer_name[layer]}, above $own_name"
        fi
        ;;
    *)
        for dir in "${banned[@]}"; do
            case $f in
            "$dir"/*)
                [ -z "${banned_seen[$dir]-}" ] && fault="$own_name may not reach ${dir##*/}: $f"
                banned_seen[$dir]=1
                break
                ;;
            esac
        done
        ;;
    esac
    if [ -n "$fault" ]; then
        fault_of[$f]=$fault
        culprits+=("$f")
    fi
done

((${#culprits[@]} == 0)) && [ ! -s "$work/faults" ] && exit 0
rm -f -- "$object" "$depfile"
if ((${#culprits[@]})); then
    echo "${source:-$object}: error: this compile reads what layer $own_name may not include:" >&2

    # How the compile came to each culprit that no other culprit included: the
    # compiler's include tree (-H), each line "<dots> <file>", a dot a level.
    mapfile -t tree < <("${pre[@]}" -E -H -o /dev/null 2>&1 >/dev/null | grep '^\.\+ ')
    levels=()
    names=()
    for line in "${tree[@]}"; do
        dots=${line%% *}
        levels+=(${#dots})
        names+=("${line#* }")
    done
    tree_real=()
    ((${#names[@]})) && mapfile -t tree_real < <(realpath -m -- "${names[@]}")
    declare -A first_at=()
    for ((t = ${#tree_real[@]} - 1; t >= 0; t--)); do
        first_at[${tree_real[t]}]=$t
    done
    for f in "${culprits[@]}"; do
        echo "  ${fault_of[$f]}" >&2
        t=${first_at[$f]-}
        [ -z "$t" ] && continue
        # The chain of includes down to it, unless a culprit is on it already.
        chain=()
        want=${levels[t]}
        for ((u = t; u >= 0; u--)); do
            if ((levels[u] == want)); then
                chain=("${names[u]}" "${chain[@]}")
                ((want--))
            fi
        done
        shown=1
        for ((u = 0; u < ${#chain[@]} - 1; u++)); do
            p=$(realpath -m -- "${chain[u]}")
            [ -n "${fault_of[$p]-}" ] && shown=0
        done
        ((shown)) || continue
        echo "    ${source:-$object}" >&2
        for c in "${chain[@]}"; do
            echo "    includes $c" >&2
        done
    done
fi
if [ -s "$work/faults" ]; then
    echo "${source:-$object}: error: a file of src/ includes what its own layer may not include:" >&2
    cat "$work/faults" >&2
fi
exit 1
