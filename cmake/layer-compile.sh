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
while read -r kind a b c; do
    case $kind in
    src) src=$a ;;
    layer)
        layer_name[a]=$b
        layer_bans[a]=$c
        ;;
    folder) folder_layer[$b]=$a ;;
    banned) [ "$a" = qt ] && banned_qt+=("$b") || banned_widgets+=("$b") ;;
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

faults=()
culprits=()
for f in "${real[@]}"; do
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
                fault="$own_name may not reach $f"
                break
                ;;
            esac
        done
        ;;
    esac
    if [ -n "$fault" ]; then
        faults+=("$fault")
        culprits+=("$f")
    fi
done
((${#faults[@]} == 0)) && exit 0

rm -f -- "$object" "$depfile"
echo "${source:-$object}: error: this compile reads what layer $own_name may not include:" >&2

# Where each culprit is first included from: the compiler's include tree
# (-H), each line "<dots> <file>", one dot per level.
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
for ((k = 0; k < ${#faults[@]}; k++)); do
    echo "  ${faults[k]}" >&2
    for ((t = 0; t < ${#tree_real[@]}; t++)); do
        [ "${tree_real[t]}" = "${culprits[k]}" ] || continue
        chain=()
        want=${levels[t]}
        for ((u = t; u >= 0; u--)); do
            if ((levels[u] == want)); then
                chain=("${names[u]}" "${chain[@]}")
                ((want--))
            fi
        done
        echo "    ${source:-$object}" >&2
        for c in "${chain[@]}"; do
            echo "    includes $c" >&2
        done
        break
    done
done
exit 1
