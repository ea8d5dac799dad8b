# The commands of a page against what the tree defines. Reads the tree's
# definitions from the file `defs`, one a line:
#   preset<TAB>KIND<TAB>NAME      KIND: configure, build, test, package, workflow
#   folder<TAB>PATH               a build folder a configure preset makes
#   target<TAB>DIR<TAB>NAME       a target and the folder whose CMakeLists.txt makes it
#   listfile<TAB>DIR              a folder holding a CMakeLists.txt
#   component<TAB>NAME            an install component
#   dir<TAB>PATH                  a folder of the tree
# and the page split into "KIND<TAB>LINE<TAB>TEXT" lines (check_docs.sh) from
# its input, `page` naming it. Writes to the file `handled` the words it
# judged as targets or as paths inside a build folder, "LINE<TAB>WORD", so
# that they are not looked up as paths of the tree as well.
# Code spans, command lines and fenced lines are read as the shell reads
# them: words in quotes stay whole, a line ending in \ goes on in the next
# line of its block, a `$ ` prompt before a command line or a fenced line is
# left out, and a # starting a word starts a comment. They are split into
# simple commands at &&, ||, ;, | and &. The command of each is its first
# word past variable settings and the wrappers that start another command
# (exec, command, time, env, sudo, nice, timeout, runuser -u USER and
# xvfb-run, each with its options and their values, short options also run
# together as in -Eu USER). Checked, each a
# refusal line "PAGE:LINE: ...":
#   cmake --preset P (configure), cmake --build --preset P (build),
#   cmake --workflow --preset P, ctest --preset P, cpack --preset P, also
#   with --preset=P: a preset of that kind;
#   cmake --build ... --target T [T...], --target=T, -t T [T...]: targets;
#   ninja [options] T...: targets (nothing with -t, a tool of ninja's own);
#   a target is one a CMakeLists.txt makes, DIR/NAME for a program NAME that
#   DIR/CMakeLists.txt makes (its path in the build folder), or one the Ninja
#   build makes of its own (all, clean, help, install, test and a few more;
#   DIR/all and the like for a folder holding a CMakeLists.txt);
#   cmake --install ... --component C, --component=C: an install component;
#   every word under build/: it starts with a preset's build folder;
#   a program run out of a build folder (build/P/DIR/NAME as the command of
#   a command line or a fenced line; ./build/P/DIR/NAME, or build/P/DIR/NAME
#   with no dot in NAME and no folder of the tree or of CMake's as DIR/NAME,
#   as the command of a code span; or ./PATH after a cd into a build folder
#   earlier in the same block of command lines or the same span, PATH taken
#   from the folder the cd entered, a later relative cd going from there):
#   a target that DIR/CMakeLists.txt makes; the folder of such a cd is in
#   the tree.
BEGIN {
    FS = "\t"
    split("all clean help install install/strip install/local test edit_cache rebuild_cache " \
          "list_install_components", builtin, " ")
    for (i in builtin) target[builtin[i]] = 1
    split("all install install/strip install/local test edit_cache rebuild_cache " \
          "list_install_components", builtin, " ")
    for (i in builtin) perFolder[builtin[i]] = 1
    component["Unspecified"] = 1
    while ((getline line < defs) > 0) {
        split(line, d, "\t")
        if (d[1] == "preset") preset[d[2], d[3]] = 1
        else if (d[1] == "folder") folder[d[2]] = 1
        else if (d[1] == "target") { target[d[3]] = 1; made[d[2], d[3]] = 1 }
        else if (d[1] == "listfile") listfile[d[2]] = 1
        else if (d[1] == "component") component[d[2]] = 1
        else if (d[1] == "dir") dir[d[2]] = 1
    }
    # The wrappers that start the command after them, and those of their
    # options that take a value (the next word).
    wrapper["exec"] = wrapper["command"] = wrapper["time"] = wrapper["env"] = 1
    wrapper["sudo"] = wrapper["nice"] = wrapper["timeout"] = wrapper["runuser"] = 1
    wrapper["xvfb-run"] = 1
    takes("exec", "-a")
    takes("time", "-f -o --format --output")
    takes("env", "-u -C -S --unset --chdir --split-string")
    takes("sudo", "-u -g -C -D -h -p -r -t -T -U --user --group --close-from --chdir " \
                  "--host --prompt --role --type --command-timeout --other-user")
    takes("nice", "-n --adjustment")
    takes("timeout", "-s -k --signal --kill-after")
    takes("runuser", "-u -g -G -s -c -w --user --group --supp-group --shell --command " \
                     "--whitelist-environment")
    takes("xvfb-run", "-e -f -n -p -s -w --error-file --auth-file --server-num " \
                      "--xauth-protocol --server-args --wait")
}

function takes(name, options,    n, o, i) {
    n = split(options, o, " ")
    for (i = 1; i <= n; i++) value[name, o[i]] = 1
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

# A word judged here, on each line of the command it stands in.
function handle(w,    l) {
    sub(/^\.\//, "", w)
    for (l = at; l <= last; l++) print l "\t" w > handled
}

function checkTarget(name,    d, b) {
    handle(name)
    if (name in target) return
    # A program by its path in the build folder, as Ninja also names it.
    d = name
    if (sub(/\/[^\/]*$/, "", d) && (d, substr(name, length(d) + 2)) in made) return
    for (b in perFolder) {
        d = substr(name, 1, length(name) - length(b) - 1)
        if (name == d "/" b && d in listfile) return
    }
    refuse("target " name, "names the target " name ", which no CMakeLists.txt defines")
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
    if (w !~ /^\.+$/) sub(/\.$/, "", w)
    return w
}

# The text split as the shell splits it: tok[1..ntok] words and operators,
# quoted[i] set for a word that was quoted (kept as it stands).
function tokenize(text,    i, c, e, n, w, inWord, q, op) {
    ntok = 0
    split("", isOp)
    n = length(text)
    w = ""
    inWord = 0
    q = 0
    for (i = 1; i <= n; i++) {
        c = substr(text, i, 1)
        if (c == "'") {
            e = index(substr(text, i + 1), "'")
            if (!e) e = n - i + 1
            w = w substr(text, i + 1, e - 1)
            i += e
            inWord = q = 1
            continue
        }
        if (c == "\"") {
            for (i++; i <= n && substr(text, i, 1) != "\""; i++) {
                c = substr(text, i, 1)
                if (c == "\\" && i < n) c = substr(text, ++i, 1)
                w = w c
            }
            inWord = q = 1
            continue
        }
        if (c == "\\") {
            if (i < n) w = w substr(text, ++i, 1)
            inWord = 1
            continue
        }
        # 2>&1 and the like stay one word.
        if (c == "&" && (w ~ /[<>]$/ || substr(text, i + 1, 1) == ">")) {
            w = w c
            inWord = 1
            continue
        }
        if (c == " " || c == "\t" || c ~ /[;&|]/) {
            if (inWord) { tok[++ntok] = w; quoted[ntok] = q }
            w = ""
            inWord = q = 0
            if (c ~ /[;&|]/) {
                op = c
                if (i < n && substr(text, i + 1, 1) == c && c != ";") op = c substr(text, ++i, 1)
                tok[++ntok] = op
                quoted[ntok] = 0
                isOp[ntok] = 1
            }
            continue
        }
        if (c == "#" && !inWord) break
        w = w c
        inWord = 1
    }
    if (inWord) { tok[++ntok] = w; quoted[ntok] = q }
}

# 1 when the short options run together in `o` (-Eu) end in one of `w`'s that
# takes the next word as its value; a letter taking a value before the end
# takes the rest of `o` (-n10).
function clusterTakes(w, o,    i) {
    for (i = 2; i <= length(o); i++)
        if ((w, "-" substr(o, i, 1)) in value) return i == length(o)
    return 0
}

# A folder of the build `path` names, "" when it leaves the build folder
# `base` starts in: `path` taken from `base`, its . and .. resolved.
function enter(base, path,    n, part, i, out) {
    n = split(base "/" path, part, "/")
    out = ""
    for (i = 1; i <= n; i++) {
        if (part[i] == "" || part[i] == ".") continue
        if (part[i] == "..") { if (!sub(/\/?[^\/]*$/, "", out)) out = ""; continue }
        out = out == "" ? part[i] : out "/" part[i]
    }
    return buildFolder(out) == buildFolder(base) ? out : ""
}

# The first word of word[p..m] past variable settings and wrappers.
function command(p,    w, o, user) {
    while (p <= m) {
        w = word[p]
        if (w ~ /^[A-Za-z_][A-Za-z0-9_]*=/) { p++; continue }
        if (!(w in wrapper)) break
        user = 0
        for (p++; p <= m && word[p] ~ /^-/; p++) {
            o = word[p]
            if (o == "--") { p++; break }
            if (w == "runuser" && (o == "-u" || o == "--user" || o ~ /^--user=/)) user = 1
            if ((w, o) in value) p++
            else if (o !~ /^--/) p += clusterTakes(w, o)
        }
        if (w == "timeout") p++
        # Without -u, runuser runs a shell of the user named next.
        if (w == "runuser" && !user) return m + 1
    }
    return p
}

# One simple command, word[1..m].
function simple(    i, w, f, p, prog, mode, from) {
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
    p = command(1)
    if (p > m) return
    prog = word[p]
    if (prog == "cd") {
        from = cwd
        cwd = ""
        if (p + 1 > m) return
        w = word[p + 1]
        sub(/^\.\//, "", w)
        sub(/\/+$/, "", w)
        # A folder named from the build folder a cd entered before.
        if (from != "" && w !~ /^(\/|build\/|~|\$|-)/) w = enter(from, w)
        if (w == "" || buildFolder(w) == "") return
        if (rest != "" && !(rest in dir))
            refuse("cd " w, "enters " w ", whose folder " rest " the tree lacks")
        else cwd = w
        return
    }
    # A code span runs a program when it says ./ before it or when its
    # name has no dot (a file the build writes has one, a folder ends in /).
    if (prog ~ /^(\.\/)?build\// && prog !~ /\/$/ &&
        (kind != "S" || prog ~ /^\.\// || prog ~ /\/[^\/.]+$/)) {
        w = prog
        sub(/^\.\//, "", w)
        if (buildFolder(w) == "" || rest == "") return
        # A span naming a folder of the build (one of the tree's, or CMake's
        # own) without ./ names no program.
        if (kind == "S" && prog !~ /^\.\// && (rest in dir || rest ~ /(^|\/)(CMakeFiles|Testing)$/))
            return
        checkProgram(w, rest)
        return
    }
    if (prog ~ /^\.\/[^\/]/ && prog !~ /\/$/ && prog !~ /(^|\/)\.\.(\/|$)/ && cwd != "") {
        handle(prog)
        w = cwd "/" substr(prog, 3)
        buildFolder(w)
        checkProgram(w, rest)
        return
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
        return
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

# A line of code (or several joined by \), split into simple commands.
function commands(text,    i, w) {
    if (kind != "S") sub(/^[ \t]*\$[ \t]+/, "", text)
    tokenize(text)
    m = 0
    for (i = 1; i <= ntok + 1; i++) {
        if (i > ntok || isOp[i]) {
            if (m) simple()
            m = 0
            continue
        }
        w = quoted[i] ? tok[i] : clean(tok[i])
        if (w != "" || quoted[i]) word[++m] = w
    }
}

{
    kind = $1
    # A line ending in \ goes on in the next line of its block.
    if (held != "" && kind == lastKind && kind != "P" && kind != "S") {
        text = held " " $3
        at = heldAt
    } else {
        if (held != "") { at = heldAt; commands(held) }
        text = $3
        at = $2
    }
    held = ""
    last = $2
    # A cd holds for the lines of its block of command lines (or fenced
    # lines) that follow it.
    if (kind != lastKind || kind == "S" || kind == "P") cwd = ""
    lastKind = kind
    if (kind == "P") next
    if (kind != "S" && text ~ /\\[ \t]*$/) {
        sub(/\\[ \t]*$/, "", text)
        held = text
        heldAt = at
        next
    }
    commands(text)
}

END {
    if (held != "") { at = heldAt; commands(held) }
}
