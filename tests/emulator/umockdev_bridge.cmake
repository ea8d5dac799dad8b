# The umockdev bridge: shows an emulated adapter to libusb as a fake USB device.
# Included from this folder's CMakeLists.txt.
pkg_check_modules(UMOCKDEV REQUIRED IMPORTED_TARGET umockdev-1.0 gio-2.0)
find_program(UMOCKDEV_WRAPPER umockdev-wrapper REQUIRED)

add_library(umockdev_bridge STATIC ${CMAKE_CURRENT_LIST_DIR}/umockdev_bridge.cpp)
target_link_libraries(umockdev_bridge PUBLIC emulator PRIVATE PkgConfig::UMOCKDEV)
