#!/usr/bin/env bash
# Runs one compile and holds what it read to the layer of its target (see
# cmake/Layers.cmake); CMake puts it before every compiler command:
#   layer-compile.sh <table> <layer number> -- <compiler> <arguments>...
# The compiler's depfile (-MF) names every file the compile read, however
# its include was spelled. Each is resolved to its real path; the compile
# fails, and its object and depfile are removed, when one lies in src/ in a
# layer above the target's or in a folder of no layer, or in an include
# folder the target's layer may not reach.
set -u
table=$1
own=$2
shift 3
args=("$@")

depfile=""
object=""
source=""
n=${#args[@]}
for ((i = 0; i < n; i++)); do
    case ${args[i]} in
    -MF) depfile=${args[i + 1]} ;;
    -MF*) depfile=${args[i]#-MF} ;;
    -o) object=${args[i + 1]} ;;
    -c) source=${args[i + 1]} ;;
    esac
done
if [ -z "$depfile" ]; then
    # A compile that writes no depfile gets one of its own.
    depfile=$(mktemp)
    trap 'rm -f "$depfile"' EXIT
    args+=(-MD -MF "$depfile")
fi

"${args[@]}" || exit

declare -A folder_layer=()
layer_name=()
layer_bans=()
banned_qt=()
banned_widgets=()
# The table's lines: "src <folder>", "layer <number> <name> [<bans>]",
# "folder <number> <folder of src/>", "banned <qt|widgets> <folder>".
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
    esac
done <"$table"
bans=${layer_bans[own]:-}
banned=()
case $bans in *qt*) banned+=("${banned_qt[@]}") ;; esac
case $bans in *widgets*) banned+=("${banned_widgets[@]}") ;; esac
own_name=${layer_name[own]:-"outside the layers"}

# The depfile: "<object>: <file> <file> \" lines, a space in a name written
# "\ ". Each file is resolved to its real path; only those in src/ or in a
# banned folder are kept.
keep=(-e "$src/")
for dir in "${banned[@]}"; do
    keep+=(-e "$dir/")
done
mapfile -t real < <(
    sed -e '1s/^[^:]*://' -e 's/\\$//' -e 's/^ *//' -e 's/\([^\\]\) \+/\1\n/g' \
        -e 's/\\ / /g; s/\\#/#/g; s/\$\$/$/g' "$depfile" |
        grep -v '^$' | tr '\n' '\0' | xargs -0 -r realpath -m -- | grep -F "${keep[@]}"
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
((${#culprits[@]} == 0)) && exit 0

rm -f -- "$object" "$depfile"
echo "${source:-$object}: error: this compile reads what layer $own_name may not include:" >&2

# How the compile came to each culprit that no other culprit included: the
# compiler's include tree (-H), each line "<dots> <file>", a dot a level.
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
exit 1
