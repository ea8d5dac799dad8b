# C and C++ sources without their comments; string literals stay whole, so a
# "//" or "/*" inside one starts no comment.
{
    line = $0
    out = ""
    while (line != "") {
        if (incomment) {
            e = index(line, "*/")
            if (!e) break
            line = substr(line, e + 2)
            incomment = 0
            continue
        }
        if (!match(line, /\/\/|\/\*|"/)) {
            out = out line
            break
        }
        mark = substr(line, RSTART, RLENGTH)
        out = out substr(line, 1, RSTART - 1)
        line = substr(line, RSTART + RLENGTH)
        if (mark == "//") break
        if (mark == "/*") {
            incomment = 1
            continue
        }
        if (!match(line, /^([^"\\]|\\.)*"/)) {
            out = out "\"" line
            break
        }
        out = out "\"" substr(line, 1, RLENGTH)
        line = substr(line, RLENGTH + 1)
    }
    print out
}
