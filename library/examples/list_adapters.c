/*
 * Example client: loads the adapter library, lists the attached adapters by
 * serial number, selects one and reads a register of an I2C slave.
 *
 *   dovrel_example [serial [address [register]]]
 *
 * address is the 8-bit slave address (default 0x90), register the register
 * number (default 0); both may be given in hex with 0x. Set DOVREL_LIBRARY to
 * load the library from another path.
 */
#include "dovrel.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifndef DOVREL_DEFAULT_PATH
#define DOVREL_DEFAULT_PATH "libdovrel.so.1"
#endif

typedef int32_t (*CountFn)(void);
typedef int32_t (*SerialsFn)(int32_t*);
typedef int32_t (*SelectFn)(int32_t);
typedef int32_t (*SwitchFn)(int32_t);
typedef uint8_t (*ReadByteFn)(uint8_t, uint8_t, uint8_t*);
typedef void (*ShutdownFn)(void);

/* dlsym returns an object pointer; copy it into the function pointer. */
#define LOAD(library, fn, name)                                                                    \
    do {                                                                                           \
        void* symbol = dlsym(library, name);                                                       \
        if (!symbol) fprintf(stderr, "missing export %s\n", name);                                 \
        memcpy(&(fn), &symbol, sizeof(fn));                                                        \
    } while (0)

int main(int argc, char** argv) {
    const char* path = getenv("DOVREL_LIBRARY");
    void* library = dlopen(path ? path : DOVREL_DEFAULT_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "cannot load the library: %s\n", dlerror());
        return 2;
    }
    CountFn count = NULL;
    SerialsFn serials = NULL;
    SelectFn select = NULL;
    SwitchFn messages = NULL;
    ReadByteFn readByte = NULL;
    ShutdownFn shutdown = NULL;
    LOAD(library, count, "GetNumberOfDevices");
    LOAD(library, serials, "GetSerialNumbers");
    LOAD(library, select, "SelectBySerialNumber");
    LOAD(library, messages, "ShowDLLErrorMessages");
    LOAD(library, readByte, "I2CReadByte");
    LOAD(library, shutdown, "ShutdownProcedure");
    if (!count || !serials || !select || !messages || !readByte || !shutdown) {
        dlclose(library);
        return 2;
    }

    messages(1);
    int32_t numbers[10] = {0};
    const int32_t found = serials(numbers);
    printf("%d adapter(s)\n", (int)count());
    for (int32_t i = 0; i < found; ++i)
        printf("  serial %04d\n", (int)numbers[i]);

    int result = 0;
    if (found > 0) {
        const int32_t wanted = argc > 1 ? (int32_t)strtol(argv[1], NULL, 10) : numbers[0];
        const uint8_t address = (uint8_t)(argc > 2 ? strtol(argv[2], NULL, 0) : 0x90);
        const uint8_t reg = (uint8_t)(argc > 3 ? strtol(argv[3], NULL, 0) : 0);
        if (!select(wanted)) {
            fprintf(stderr, "no adapter with serial %04d\n", (int)wanted);
            result = 1;
        } else {
            uint8_t value = 0;
            const uint8_t status = readByte(address, reg, &value);
            if (status == 0)
                printf("adapter %04d, slave 0x%02X, register 0x%02X: 0x%02X\n", (int)wanted,
                       address, reg, value);
            else
                printf("adapter %04d, slave 0x%02X, register 0x%02X: status %u\n", (int)wanted,
                       address, reg, status);
            result = status == 0 ? 0 : 1;
        }
    }
    shutdown();
    dlclose(library);
    return result;
}
