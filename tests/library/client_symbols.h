#pragma once
// Functions of the test client's own that carry the names of the library's
// internals. The client exports them (ENABLE_EXPORTS), so a library that
// imported such names would call these; they count every call.

namespace dovrel_test {
int clientSymbolCalls();
}
