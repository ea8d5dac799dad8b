/*
 * Example client: lists the attached adapters by serial number, selects one
 * and reads a register of an I2C slave.
 *
 *   dovrel_example [serial [address [register]]]
 *
 * serial picks the adapter (default: the first one listed); address is the
 * 8-bit slave address (default 0x90), register the register number (default
 * 0); both may be given in hex with 0x. Exit status: 0 when the register was
 * read, 1 when the adapter is absent or the read failed, 2 for bad arguments
 * or a library that cannot be loaded.
 *
 * It builds two ways:
 *   linked:             cc -std=c99 list_adapters.c $(pkg-config --cflags --libs dovrel)
 *   loaded at run time: cc -std=c99 -DDOVREL_LOAD_AT_RUN_TIME list_adapters.c \
 *                          $(pkg-config --cflags dovrel) -ldl
 * The second loads libdovrel.so.1 with dlopen, or the file DOVREL_LIBRARY names.
 */
#include "dovrel.h"

#include <stdio.h>
#include <stdlib.h>

typedef int32_t (*CountFn)(void);
typedef int32_t (*SerialsFn)(int32_t*);
typedef int32_t (*SelectFn)(int32_t);
typedef int32_t (*SwitchFn)(int32_t);
typedef uint8_t (*ReadByteFn)(uint8_t, uint8_t, uint8_t*);
typedef void (*ShutdownFn)(void);

/* The exports this client uses. */
struct Api {
    CountFn count;
    SerialsFn serials;
    SelectFn select;
    SwitchFn messages;
    ReadByteFn readByte;
    ShutdownFn shutdown;
};

#ifdef DOVREL_LOAD_AT_RUN_TIME
#include <dlfcn.h>
#include <string.h>

#ifndef DOVREL_DEFAULT_PATH
#define DOVREL_DEFAULT_PATH "libdovrel.so.1"
#endif

static void* library = NULL;

/* dlsym returns an object pointer; copy it into the function pointer. */
#define LOAD(fn, name)                                                                             \
    do {                                                                                           \
        void* symbol = dlsym(library, name);                                                       \
        if (!symbol) fprintf(stderr, "missing export %s\n", name);                                 \
        memcpy(&(fn), &symbol, sizeof(fn));                                                        \
    } while (0)

static int openApi(struct Api* api) {
    const char* path = getenv("DOVREL_LIBRARY");
    library = dlopen(path ? path : DOVREL_DEFAULT_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "cannot load the library: %s\n", dlerror());
        return 0;
    }
    LOAD(api->count, "GetNumberOfDevices");
    LOAD(api->serials, "GetSerialNumbers");
    LOAD(api->select, "SelectBySerialNumber");
    LOAD(api->messages, "ShowDLLErrorMessages");
    LOAD(api->readByte, "I2CReadByte");
    LOAD(api->shutdown, "ShutdownProcedure");
    if (api->count && api->serials && api->select && api->messages && api->readByte &&
        api->shutdown)
        return 1;
    dlclose(library);
    return 0;
}

static void closeApi(void) {
    dlclose(library);
}
#else
static int openApi(struct Api* api) {
    api->count = GetNumberOfDevices;
    api->serials = GetSerialNumbers;
    api->select = SelectBySerialNumber;
    api->messages = ShowDLLErrorMessages;
    api->readByte = I2CReadByte;
    api->shutdown = ShutdownProcedure;
    return 1;
}

static void closeApi(void) {}
#endif

/* A whole number from text (hex with 0x); 0 when the text is not one or is
 * outside [0, max]. */
static int parse(const char* text, int base, long max, long* value) {
    char* end = NULL;
    *value = strtol(text, &end, base);
    return end != text && *end == '\0' && *value >= 0 && *value <= max;
}

int main(int argc, char** argv) {
    long wanted = -1;
    long address = 0x90;
    long reg = 0;
    if (argc > 4 || (argc > 1 && !parse(argv[1], 10, 9999, &wanted)) ||
        (argc > 2 && !parse(argv[2], 0, 255, &address)) ||
        (argc > 3 && !parse(argv[3], 0, 255, &reg))) {
        fprintf(stderr, "usage: %s [serial [address [register]]]\n", argv[0]);
        return 2;
    }
    struct Api api;
    if (!openApi(&api)) return 2;

    api.messages(1);
    int32_t numbers[10] = {0};
    const int32_t found = api.serials(numbers);
    printf("%d adapter(s)\n", (int)api.count());
    for (int32_t i = 0; i < found; ++i)
        printf("  serial %04d\n", (int)numbers[i]);

    int result = 1;
    if (wanted < 0 && found == 0) {
        fprintf(stderr, "no adapter attached\n");
    } else {
        if (wanted < 0) wanted = numbers[0];
        if (!api.select((int32_t)wanted)) {
            fprintf(stderr, "no adapter with serial %04ld\n", wanted);
        } else {
            uint8_t value = 0;
            const uint8_t status = api.readByte((uint8_t)address, (uint8_t)reg, &value);
            if (status == 0)
                printf("adapter %04ld, slave 0x%02lX, register 0x%02lX: 0x%02X\n", wanted, address,
                       reg, value);
            else
                printf("adapter %04ld, slave 0x%02lX, register 0x%02lX: status %u\n", wanted,
                       address, reg, status);
            result = status == 0 ? 0 : 1;
        }
    }
    api.shutdown();
    closeApi();
    return result;
}
