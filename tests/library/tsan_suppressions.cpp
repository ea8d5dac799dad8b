// What ThreadSanitizer leaves out of its reports when the library's tests run
// in a build made with -fsanitize=thread (see threads_test.cpp); in any other
// build nothing calls this. Only code outside the library: libraries not
// built with ThreadSanitizer sync through means it cannot see.

extern "C" const char* __tsan_default_suppressions() {
    return
        // The umockdev test bed, and GLib and libudev beneath it.
        "race:libglib-2.0.so.0\n"
        "race:libgio-2.0.so.0\n"
        "race:libgobject-2.0.so.0\n"
        "race:libumockdev.so.0\n"
        "race:libumockdev-preload.so.0\n"
        "race:libudev.so.1\n"
        // The bridge's teardown, after the test bed's worker thread let go of
        // it through GLib.
        "race:emu::UmockdevBridge::~UmockdevBridge\n"
        // libusb frees a finished transfer whose end its event thread
        // signalled.
        "race:libusb_free_transfer\n"
        // The count of threads reads /proc while other threads reuse file
        // descriptor numbers: no memory is shared.
        "race:dovrel_test::threadCount\n";
}
