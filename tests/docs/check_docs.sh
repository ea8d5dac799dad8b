#!/bin/sh
# Keeps the README and the pages under docs/ true to the tree they sit in:
# they lead nowhere outside the repository, every path and file they name in
# code (`...` or an indented command) exists, every code name they give
# (camelCase, with an underscore or `::`, or called as `name(...)`) is found
# in the sources, and every preset, target and install component a command
# names is defined. Fenced blocks are sketches of new code and are skipped;
# paths under build/, DIR/ or PREFIX/ are outputs of a build or an install.
#
#   sh check_docs.sh ROOT
set -u
ROOT=${1:?usage: check_docs.sh ROOT}
cd "$ROOT" || exit 2
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT

docs="README.md"
for page in docs/*.md; do
    [ -f "$page" ] && docs="$docs $page"
done

failures=0
find . \( -path ./build -o -path ./.git \) -prune -o -type f -print | sed 's|.*/||' | sort -u >"$work/basenames"
fail() {
    echo "$1"
    failures=$((failures + 1))
}

# The code of a page, one span or command line a line: inline spans (also
# across line breaks) and indented command lines after a blank line.
code_of() {
    sed '/^```/,/^```/d' "$1" | mawk '
        BEGIN { RS = "\001" }
        {
            text = $0
            # Indented blocks: lines of four blanks after a blank or code line.
            n = split(text, lines, "\n")
            previous = ""
            incode = 0
            for (i = 1; i <= n; i++) {
                line = lines[i]
                if (line ~ /^    / && (previous ~ /^[ \t]*$/ || incode)) {
                    print substr(line, 5)
                    incode = 1
                } else if (line !~ /^[ \t]*$/) {
                    incode = 0
                }
                previous = line
            }
            gsub(/\n/, " ", text)
            m = split(text, parts, "`")
            for (i = 2; i <= m; i += 2) print parts[i]
        }'
}

names="$work/names"
: >"$names"
for page in $docs; do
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

    code_of "$page" >"$work/code"
    # Commands: presets, targets, components.
    grep -o -- '--preset [A-Za-z0-9_-]*' "$work/code" | sed 's/--preset //' | sort -u |
        while IFS= read -r preset; do
            grep -q "\"name\": \"$preset\"" CMakePresets.json ||
                echo "$page: names the preset $preset, which CMakePresets.json lacks"
        done >"$work/presets"
    while IFS= read -r line; do fail "$line"; done <"$work/presets"
    grep -o -- '--target [A-Za-z0-9_-]*' "$work/code" | sed 's/--target //' | sort -u |
        while IFS= read -r target; do
            find . -path ./build -prune -o \( -name CMakeLists.txt -o -name '*.cmake' \) -print |
                xargs grep -qw -- "$target" ||
                echo "$page: names the target $target, which no CMakeLists.txt defines"
        done >"$work/targets"
    while IFS= read -r line; do fail "$line"; done <"$work/targets"
    grep -o -- '--component [A-Za-z0-9_-]*' "$work/code" | sed 's/--component //' | sort -u |
        while IFS= read -r component; do
            find . -path ./build -prune -o -name CMakeLists.txt -print |
                xargs grep -q "COMPONENT $component" ||
                echo "$page: names the install component $component, which nothing installs"
        done >"$work/components"
    while IFS= read -r line; do fail "$line"; done <"$work/components"

    # Words of the code: paths, file names and code names.
    tr ' \t,;"()[]{}=' '\n\n\n\n\n\n\n\n\n\n\n' <"$work/code" | sed 's/[.:]*$//; s/^\.\///' |
        sort -u >"$work/words"
    mawk '
        $0 == "" || $0 ~ /^(build|DIR|PREFIX)\// || $0 ~ /^\// || $0 ~ /[<*$]/ || $0 ~ /^-/ ||
            $0 ~ /:\/\// { next }
        /^[A-Za-z0-9_.][A-Za-z0-9_.+-]*(\/[A-Za-z0-9_.+-]*)+$/ { print "path " $0; next }
        /^[A-Za-z0-9_-][A-Za-z0-9_.-]*\.(h|cpp|c|md|txt|cmake|sh|rules|desktop|json|map|in)$/ {
            print "file " $0
        }' "$work/words" >"$work/files"
    while IFS=' ' read -r kind word; do
        if [ "$kind" = path ]; then
            [ -e "$word" ] || fail "$page: names $word, which is not there"
        else
            grep -qxF "$word" "$work/basenames" || fail "$page: names the file $word, which is not there"
        fi
    done <"$work/files"
    # Code names, each part of a qualified name on its own.
    {
        grep -o '[A-Za-z_][A-Za-z0-9_]*\(::[A-Za-z_][A-Za-z0-9_]*\)*' "$work/code" |
            grep '[a-z][A-Z]\|_\|::'
        grep -o '[A-Za-z_][A-Za-z0-9_]*(' "$work/code" | sed 's/($//'
    } | sed 's/::/\n/g' | grep -v '^$' | sort -u | sed "s|^|$page |" >>"$names"
done

# Every code name is found in the sources (not in the pages themselves).
cut -d' ' -f2 "$names" | sort -u >"$work/wanted"
find . \( -path ./build -o -path ./.git -o -path ./docs \) -prune -o -type f \
    \( -name '*.h' -o -name '*.cpp' -o -name '*.c' -o -name '*.cmake' -o -name CMakeLists.txt \
    -o -name '*.sh' -o -name '*.json' -o -name '*.map' -o -name '*.in' -o -name '*.inc' \
    -o -name '*.rules' -o -name '*.desktop' -o -path ./.ci/run \) -print >"$work/sources"
xargs grep -hoFw -f "$work/wanted" <"$work/sources" | sort -u >"$work/found"
mawk 'NR == FNR { found[$0] = 1; next }
      !($2 in found) { print $1 ": names " $2 ", which no source holds" }' \
    "$work/found" "$names" >"$work/unfound"
while IFS= read -r line; do fail "$line"; done <"$work/unfound"

if [ "$failures" -gt 0 ]; then
    echo "docs: $failures names lead nowhere"
    exit 1
fi
echo "docs: every name leads somewhere"
