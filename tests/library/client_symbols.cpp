#include "tests/library/client_symbols.h"

#include <atomic>
#include <cstdint>

namespace {
std::atomic<int> calls{0};
}

extern "C" {
int32_t UsbWrite(int32_t, uint8_t*) {
    // The comma operator counts the call and still returns the plain result, 0 here and 1 for
    // WDU_Init.
    return ++calls, 0;
}
int32_t UsbRead(int32_t, uint8_t*) {
    return ++calls, 0;
}
int32_t ReadSerial(uint8_t*) {
    return ++calls, 0;
}
void Initialize() {
    ++calls;
}
void ChooseActiveDevice(int32_t) {
    ++calls;
}
int DeviceAttach(void*, void*, void*) {
    return ++calls, 0;
}
void DeviceDetach(void*, void*) {
    ++calls;
}
uint32_t WDU_Init(void*, void*, uint32_t, void*, uint32_t) {
    return ++calls, 1;
}
}

namespace dovrel_test {
int clientSymbolCalls() {
    return calls.load();
}
} // namespace dovrel_test
