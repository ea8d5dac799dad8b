#!/bin/sh
# Keeps the README and the pages under docs/ true to the tree they sit in.
# A page's text falls into prose, code spans (`...`, also across line
# breaks), command lines (indented by four blanks after a blank line) and
# fenced blocks (```, comments in them counting as prose). Then:
#   - nothing leads outside the repository (no `../`, no absolute path into
#     another checkout) and every link leads to a page of the tree;
#   - every path (a/b, but not a word in capitals such as I/O) and file name
#     (name.ext, name.*) in code exists; in prose, a word is a path when it
#     starts with a folder or file at the root of the tree or ends in a file
#     extension, and it exists too;
#   - the commands name only presets, targets, install components and build
#     folders that the tree defines, and run only programs it builds, in the
#     forms commands.awk lists;
#   - every word of a code span or a fenced block is found as a whole word
#     in the sources, outside their comments (C and C++ comments are left
#     out, so a word only a comment holds counts as missing).
# Not looked up: paths, file names and options (-x, --x), numbers, patterns
# (a word with ... in it), the example chip's own names (holding 1234), and
# the few words of the system and placeholders listed in `given` below.
# Paths under build/, DIR/ or PREFIX/ are outputs of a build or an install;
# absolute paths are the system's.
#
#   sh check_docs.sh ROOT
set -u
ROOT=${1:?usage: check_docs.sh ROOT}
here=$(cd "$(dirname "$0")" && pwd)
cd "$ROOT" || exit 2
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT

# Words a page may give that no source needs to hold: programs and a group
# of the system, an environment variable, placeholders for the reader's own.
given="lsusb udevadm adduser plugdev cpack sudo nice runuser PATH USER DIR PREFIX FILE"

docs="README.md"
for page in docs/*.md; do
    [ -f "$page" ] && docs="$docs $page"
done

failures=0
fail() {
    echo "$1"
    failures=$((failures + 1))
}
# The tree a page describes: neither the build, nor this check and its
# planted tree.
find . \( -path ./build -o -path ./.git -o -path ./tests/docs/broken \) -prune -o \
    -type f ! -path ./tests/docs/check_docs.sh -print >"$work/files"
sed 's|.*/||' "$work/files" | sort -u >"$work/basenames"
ls -A | grep -vx 'build\|\.git' >"$work/roots"

# What the commands of a page may name (commands.awk): the presets by kind
# and the build folders of the configure presets, the targets by the folder
# whose CMakeLists.txt makes them (add_executable, add_library,
# add_custom_target, or a function of the tree that passes its first
# argument to one of them), the folders holding a CMakeLists.txt, the install
# components, the folders.
{
    [ -f CMakePresets.json ] && mawk '{
        line = $0
        while (match(line, /"[a-z]+Presets"|"(name|binaryDir)"[ \t]*:[ \t]*"[^"]*"/)) {
            token = substr(line, RSTART, RLENGTH)
            line = substr(line, RSTART + RLENGTH)
            if (token ~ /Presets"$/) { kind = token; gsub(/"|Presets/, "", kind); continue }
            value = token
            sub(/^"[A-Za-z]+"[ \t]*:[ \t]*"/, "", value)
            sub(/"$/, "", value)
            if (token ~ /^"name"/) { name = value; print "preset\t" kind "\t" name; continue }
            if (kind != "configure") continue
            sub(/^\$\{sourceDir\}\//, "", value)
            gsub(/\$\{presetName\}/, name, value)
            print "folder\t" value
        }
    }' CMakePresets.json
    grep -E '(^|/)(CMakeLists\.txt|[^/]*\.cmake)$' "$work/files" | xargs -r mawk '
        function folderOf(file) {
            sub(/^\.\//, "", file)
            if (!sub(/\/[^\/]*$/, "", file)) file = "."
            return file
        }
        {
            line = $0
            sub(/#.*/, "", line)
            while (match(line, /(^|[^A-Za-z0-9_])COMPONENT[ \t]+[A-Za-z0-9_-]+/)) {
                word = substr(line, RSTART, RLENGTH)
                line = substr(line, RSTART + RLENGTH)
                sub(/.*COMPONENT[ \t]+/, "", word)
                print "component\t" word
            }
            line = $0
            sub(/#.*/, "", line)
            if (!match(line, /^[ \t]*[A-Za-z0-9_]+[ \t]*\([ \t]*[^ \t)]*/)) next
            call = substr(line, RSTART, RLENGTH)
            sub(/^[ \t]*/, "", call)
            command = tolower(call)
            sub(/[ \t]*\(.*/, "", command)
            first = call
            sub(/^[^(]*\([ \t]*/, "", first)
            if (command == "function" || command == "macro") {
                inside = tolower(first)
                if (match(line, /\([ \t]*[A-Za-z0-9_]+[ \t]+[A-Za-z0-9_]+/)) {
                    parameter[inside] = substr(line, RSTART, RLENGTH)
                    sub(/^\([ \t]*[A-Za-z0-9_]+[ \t]+/, "", parameter[inside])
                }
                next
            }
            if (command == "endfunction" || command == "endmacro") { inside = ""; next }
            if (inside != "") { body[inside] = body[inside] " " command "(" first; next }
            if (first == "") next
            calls++
            callCommand[calls] = command
            callName[calls] = first
            callFolder[calls] = folderOf(FILENAME)
        }
        END {
            maker["add_executable"] = maker["add_library"] = maker["add_custom_target"] = 1
            do {
                more = 0
                for (f in body) {
                    if (f in maker || !(f in parameter)) continue
                    n = split(body[f], inner, " ")
                    for (i = 1; i <= n; i++) {
                        c = inner[i]
                        sub(/\(.*/, "", c)
                        if (c in maker && inner[i] == c "(${" parameter[f] "}") { maker[f] = 1; more = 1; break }
                    }
                }
            } while (more)
            for (i = 1; i <= calls; i++)
                if (callCommand[i] in maker && callName[i] !~ /\$/)
                    print "target\t" callFolder[i] "\t" callName[i]
        }'
    grep '/CMakeLists\.txt$' "$work/files" | sed 's|^\./||; s|/*CMakeLists\.txt$||; s|^$|.|; s/^/listfile\t/'
    find . \( -path ./build -o -path ./.git \) -prune -o -type d -print | sed 's|^\./||; s|^\.$||' |
        grep . | sed 's/^/dir\t/'
} >"$work/defs"

# A page split into tagged lines, "KIND<TAB>LINE<TAB>TEXT": P prose, S a code
# span (at the line it starts on), C a command line, F a fenced line.
split_page() {
    mawk '
        function emit(kind, text) { print kind "\t" at "\t" text }
        BEGIN { blank = 1 }
        {
            at = NR
            if ($0 ~ /^```/) { fenced = !fenced; command = 0; blank = 0; next }
            if (fenced) {
                code = $0
                c = index(code, "//")
                if (c) { emit("P", substr(code, c + 2)); code = substr(code, 1, c - 1) }
                emit("F", code)
                next
            }
            if (!inspan && $0 ~ /^    / && (blank || command)) {
                emit("C", substr($0, 5))
                command = 1
                blank = 0
                next
            }
            if ($0 !~ /^[ \t]*$/) command = 0
            blank = $0 ~ /^[ \t]*$/
            n = split($0, parts, "`")
            for (i = 1; i <= n; i++) {
                if (i > 1) {
                    if (inspan) { at = spanline; emit("S", span); at = NR; inspan = 0 }
                    else { inspan = 1; span = ""; spanline = NR }
                }
                if (!inspan) {
                    # Link targets are checked as links.
                    text = parts[i]
                    gsub(/\]\([^)]*\)/, "]", text)
                    emit("P", text)
                }
                else if (i == 1) span = span " " parts[i]
                else span = parts[i]
            }
        }' "$1"
}

# The words of code: one a line, "LINE<TAB>WORD", with the marks around and
# after them taken off.
code_words() {
    mawk -F '\t' '{
        n = split($3, words, /[ \t,;"()\[\]{}=]+/)
        for (i = 1; i <= n; i++) {
            w = words[i]
            sub(/^\.\//, "", w)
            sub(/[.:]+$/, "", w)
            if (w != "") print $2 "\t" w
        }
    }'
}

# Which words are paths or file names, "LINE<TAB>path|file|files<TAB>WORD".
# In prose a word is a path only when it starts at the root of the tree or
# ends in a file extension.
paths_of() {
    mawk -F '\t' -v prose="$1" '
        NR == FNR { root[$0] = 1; next }
        {
            w = $2
            if (prose) {
                sub(/^[(\["'"'"']+/, "", w)
                sub(/[)\].,;:!?"'"'"']+$/, "", w)
                first = w
                sub(/\/.*/, "", first)
                if (!(w ~ /\// && first in root) &&
                    w !~ /^[A-Za-z0-9_-][A-Za-z0-9_.-]*\.(h|cpp|c|md|txt|cmake|sh|rules|desktop|json|map|in)$/)
                    next
            }
            if (w == "" || w ~ /^(build|DIR|PREFIX)\// || w ~ /^\// || w ~ /[<$]/ || w ~ /^-/ ||
                w ~ /:\/\// || w ~ /\.\.\// || w ~ /1234/ || (w ~ /\// && w !~ /[a-z.]/)) next
            if (w ~ /^[A-Za-z0-9_.][A-Za-z0-9_.+-]*(\/[A-Za-z0-9_.+*-]*)+$/) print $1 "\t" "path" "\t" w
            else if (w ~ /^[A-Za-z0-9_-][A-Za-z0-9_.-]*\.(h|cpp|c|md|txt|cmake|sh|rules|desktop|json|map|in)$/)
                print $1 "\t" "file" "\t" w
            else if (w ~ /^[A-Za-z0-9_-]+\.\*$/) print $1 "\t" "files" "\t" w
        }' "$work/roots" -
}

# The names in code: every word but paths, file names, options, numbers,
# patterns and the example chip's names, "LINE<TAB>NAME".
names_of() {
    mawk -F '\t' -v given="$given" '
        BEGIN { n = split(given, g, " "); for (i = 1; i <= n; i++) skip[g[i]] = 1 }
        {
            w = $2
            if (w ~ /\// || w ~ /^-/ || w ~ /\.(h|cpp|c|md|txt|cmake|sh|rules|desktop|json|map|in|\*)$/)
                next
            gsub(/[A-Za-z0-9_]*\.\.\.[A-Za-z0-9_]*/, " ", w)
            while (match(w, /[A-Za-z0-9_]+/)) {
                name = substr(w, RSTART, RLENGTH)
                w = substr(w, RSTART + RLENGTH)
                if (name ~ /^[0-9]/ || name ~ /1234/ || name in skip) continue
                print $1 "\t" name
            }
        }'
}

: >"$work/names"
for page in $docs; do
    split_page "$page" >"$work/split"
    # Nothing leads outside: no parent folders, no absolute paths into a
    # checkout of something else.
    if grep -n '\.\./\|/work/' "$page" >"$work/outside"; then
        while IFS= read -r hit; do
            fail "$page: points outside the repository: $hit"
        done <"$work/outside"
    fi
    # Links to pages of the repository.
    grep -o '\]([^)#]*' "$page" | sed 's/^](//' | while IFS= read -r target; do
        case "$target" in http*|mailto:*|'') continue ;; esac
        [ -e "$(dirname "$page")/$target" ] || echo "$page: links to $target, which is not there"
    done >"$work/links"
    while IFS= read -r line; do fail "$line"; done <"$work/links"

    # Commands: presets, targets, install components, build folders and the
    # programs run out of them.
    : >"$work/handled"
    mawk -v page="$page" -v defs="$work/defs" -v handled="$work/handled" -f "$here/commands.awk" \
        "$work/split" >"$work/commands"
    while IFS= read -r line; do fail "$line"; done <"$work/commands"

    # Paths and file names, in code and in prose.
    {
        # The targets and the paths inside a build folder that the commands
        # name are no paths of the tree.
        grep -v '^P' "$work/split" | code_words | paths_of "" |
            mawk -F '\t' -v handled="$work/handled" '
                BEGIN { while ((getline line < handled) > 0) h[line] = 1 }
                !(($1 "\t" $3) in h)'
        grep '^P' "$work/split" | code_words | paths_of 1
    } | sort -t '	' -k3,3 -k1,1n | mawk -F '\t' '!seen[$3]++' | sort -t '	' -k1,1n >"$work/paths"
    mawk -F '\t' -v page="$page" '
        NR == FNR { base[$0] = 1; n = split($0, parts, "."); if (n > 1) stem[parts[1]] = 1; next }
        $2 == "path" { print $1 "\t" $3; next }
        $2 == "file" && !($3 in base) { print page ":" $1 ": names the file " $3 ", which is not there" }
        $2 == "files" { w = $3; sub(/\.\*$/, "", w)
                        if (!(w in stem)) print page ":" $1 ": names " $3 ", which no file is" }' \
        "$work/basenames" "$work/paths" >"$work/checked"
    while IFS='	' read -r at word; do
        case "$at" in
        *:*) fail "$at${word:+	$word}" ;;
        *) [ -e "$word" ] || [ -n "$(ls -d $word 2>/dev/null)" ] ||
            fail "$page:$at: names $word, which is not there" ;;
        esac
    done <"$work/checked"

    # Names in code spans and fenced blocks.
    grep '^[SF]' "$work/split" | code_words | names_of | sed "s|^|$page:|" >>"$work/names"
done

# Every name is found in the sources, C and C++ without their comments.
cut -f2 "$work/names" | sort -u >"$work/wanted"
grep -E '\.(h|cpp|c|cmake|sh|json|map|in|inc|rules|desktop)$|/CMakeLists\.txt$|^\./\.ci/run$' \
    "$work/files" >"$work/sources"
{
    grep -E '\.(h|cpp|c)$' "$work/sources" | xargs -r mawk -f "$here/strip_comments.awk"
    grep -vE '\.(h|cpp|c)$' "$work/sources" | xargs -r cat
} | grep -oFw -f "$work/wanted" | sort -u >"$work/found"
mawk -F '\t' 'NR == FNR { found[$0] = 1; next }
      { page = $1; sub(/:[0-9]+$/, "", page) }
      !($2 in found) && !seen[page, $2]++ { print $1 ": names " $2 ", which no source holds" }' \
    "$work/found" "$work/names" >"$work/unfound"
while IFS= read -r line; do fail "$line"; done <"$work/unfound"

if [ "$failures" -gt 0 ]; then
    echo "docs: $failures names lead nowhere"
    exit 1
fi
echo "docs: every name leads somewhere"
