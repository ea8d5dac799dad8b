# The commands of a page against what the tree defines. Reads the tree's
# definitions from the file `defs`, one a line:
#   preset<TAB>KIND<TAB>NAME      KIND: configure, build, test, package, workflow
#   folder<TAB>PATH               a build folder a configure preset makes
#   target<TAB>DIR<TAB>NAME       a target and the folder whose CMakeLists.txt makes it
#   component<TAB>NAME            an install component
#   dir<TAB>PATH                  a folder of the tree
# and the page split into "KIND<TAB>LINE<TAB>TEXT" lines (check_docs.sh) from
# its input, `page` naming it.
# Code spans, command lines and fenced lines are split into simple commands
# at &&, ||, ; and |. Checked, each a refusal line "PAGE:LINE: ...":
#   cmake --preset P (configure), cmake --build --preset P (build),
#   cmake --workflow --preset P, ctest --preset P, cpack --preset P, also
#   with --preset=P: a preset of that kind;
#   cmake --build ... --target T [T...], --target=T, -t T [T...]: targets;
#   ninja [options] T...: targets (nothing with -t, a tool of ninja's own);
#   cmake --install ... --component C, --component=C: an install component;
#   every word under build/: it starts with a preset's build folder;
#   a program run out of a build folder (build/P/DIR/NAME first in a command
#   line, or after variable settings, exec or xvfb-run without options;
#   ./build/P/DIR/NAME also in a code span; or ./NAME after a
#   cd build/P/DIR earlier in the same block of command lines): a target
#   that DIR/CMakeLists.txt makes; the folder of such a cd is in the tree.
BEGIN {
    FS = "\t"
    split("all clean install install/strip install/local test edit_cache rebuild_cache " \
          "list_install_components", builtin, " ")
    for (i in builtin) target[builtin[i]] = 1
    component["Unspecified"] = 1
    while ((getline line < defs) > 0) {
        split(line, d, "\t")
        if (d[1] == "preset") preset[d[2], d[3]] = 1
        else if (d[1] == "folder") folder[d[2]] = 1
        else if (d[1] == "target") { target[d[3]] = 1; made[d[2], d[3]] = 1 }
        else if (d[1] == "component") component[d[2]] = 1
        else if (d[1] == "dir") dir[d[2]] = 1
    }
}

function refuse(key, text) {
    if (!seen[key]++) print page ":" at ": " text
}

# The build folder a path starts in ("" when none), the rest in `rest`.
function buildFolder(path,    f, best) {
    best = ""
    for (f in folder)
        if ((path == f || index(path, f "/") == 1) && length(f) > length(best)) best = f
    rest = best == "" ? "" : substr(path, length(best) + 2)
    return best
}

function checkPreset(kind, name) {
    if (!((kind, name) in preset))
        refuse("preset " kind " " name, "names the " kind " preset " name ", which CMakePresets.json lacks")
}

function checkTarget(name) {
    if (!(name in target)) refuse("target " name, "names the target " name ", which no CMakeLists.txt defines")
}

function checkComponent(name) {
    if (!(name in component))
        refuse("component " name, "names the install component " name ", which nothing installs")
}

# A program the build made, `path` inside the build folder.
function checkProgram(shown, path,    d, name) {
    d = path
    name = path
    if (sub(/\/[^\/]*$/, "", d)) sub(/.*\//, "", name)
    else d = "."
    if (!((d, name) in made))
        refuse("program " shown, "runs " shown ", which no target of " \
               (d == "." ? "" : d "/") "CMakeLists.txt builds")
}

function clean(w) {
    gsub(/^["'(\[]+|["')\],]+$/, "", w)
    sub(/\.$/, "", w)
    return w
}

{
    kind = $1
    at = $2
    # A cd holds for the lines of its block of command lines (or fenced
    # lines) that follow it.
    if (kind != lastKind || kind == "S" || kind == "P") cwd = ""
    lastKind = kind
    if (kind == "P") next
    ncmd = split($3, cmds, /&&|\|\||[;|]/)
    for (c = 1; c <= ncmd; c++) {
        n = split(cmds[c], raw, /[ \t]+/)
        m = 0
        for (i = 1; i <= n; i++) {
            w = clean(raw[i])
            if (w != "") word[++m] = w
        }
        # Every word under build/ starts in a build folder.
        for (i = 1; i <= m; i++) {
            w = word[i]
            sub(/^\.\//, "", w)
            if (w !~ /^build\/./) continue
            if (buildFolder(w) == "") {
                f = w
                sub(/^build\//, "", f)
                sub(/\/.*/, "", f)
                refuse("folder " f, "names the build folder build/" f ", which no preset makes")
            }
        }
        # The program: past variable settings, exec and xvfb-run.
        p = 1
        while (p <= m && (word[p] ~ /^[A-Za-z_][A-Za-z0-9_]*=/ || word[p] == "exec" ||
                          word[p] == "xvfb-run"))
            p++
        if (p > m) continue
        prog = word[p]
        if (prog == "cd") {
            cwd = ""
            if (p + 1 > m) continue
            w = word[p + 1]
            sub(/^\.\//, "", w)
            if (buildFolder(w) == "") continue
            if (rest != "" && !(rest in dir))
                refuse("cd " w, "enters " w ", whose folder " rest " the tree lacks")
            else cwd = w
            continue
        }
        # A code span runs a program only when it says ./ before it.
        if (prog ~ /^(\.\/)?build\// && prog !~ /\/$/ && (kind != "S" || prog ~ /^\.\//)) {
            w = prog
            sub(/^\.\//, "", w)
            if (buildFolder(w) != "" && rest != "") checkProgram(w, rest)
            continue
        }
        if (prog ~ /^\.\/[^\/]+$/ && cwd != "") {
            w = cwd "/" substr(prog, 3)
            buildFolder(w)
            checkProgram(w, rest)
            continue
        }
        if (prog == "cmake" || prog == "ctest" || prog == "cpack") {
            mode = prog == "ctest" ? "test" : prog == "cpack" ? "package" : "configure"
            for (i = p + 1; i <= m; i++) {
                if (prog != "cmake") break
                if (word[i] == "--build") mode = "build"
                else if (word[i] == "--workflow") mode = "workflow"
                else if (word[i] == "--install") mode = "install"
            }
            for (i = p + 1; i <= m; i++) {
                w = word[i]
                if (w == "--preset" && i < m) checkPreset(mode, word[++i])
                else if (w ~ /^--preset=/) checkPreset(mode, substr(w, 10))
                else if (w == "--component" && i < m) checkComponent(word[++i])
                else if (w ~ /^--component=/) checkComponent(substr(w, 13))
                else if (mode == "build" && (w == "--target" || w == "-t"))
                    while (i < m && word[i + 1] !~ /^-/) checkTarget(word[++i])
                else if (mode == "build" && w ~ /^--target=/) checkTarget(substr(w, 10))
            }
            continue
        }
        if (prog == "ninja") {
            for (i = p + 1; i <= m; i++) {
                w = word[i]
                if (w == "-t") break
                if (w ~ /^-[Cfjkldw]$/) { i++; continue }
                if (w ~ /^-/) continue
                checkTarget(w)
            }
        }
    }
}
