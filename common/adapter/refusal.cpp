/*
 * Turns a driver-kit refusal to open an adapter into one user message. The message gives the
 * device's vendor and product IDs, its bus, address and error, then, for an access denial or a
 * busy device, what to do about it.
 */
#include "common/adapter/refusal.h"

#include <cstdio>

namespace adapter {

std::string refusalText(const DkRefusal& refusal) {
    // The device node path: bus 1, address 5 gives /dev/bus/usb/001/005. Only the access-denied
    // advice uses it.
    char node[32];
    std::snprintf(node, sizeof node, "/dev/bus/usb/%03u/%03u", unsigned{refusal.bus},
                  unsigned{refusal.address});
    char head[256];
    std::snprintf(head, sizeof head,
                  "DeviceAttach: cannot open the USB device %04X:%04X on bus %u, address %u: "
                  "error 0x%X (%s).",
                  unsigned{refusal.info.idVendor}, unsigned{refusal.info.idProduct},
                  unsigned{refusal.bus}, unsigned{refusal.address}, refusal.status,
                  Stat2Str(refusal.status));
    std::string text = head;
    // Any other status gets the head line alone, with no advice.
    switch (refusal.status) {
    case DK_ACCESS_DENIED:
        text += " Install the udev rule packaging/70-tessmark-adapters.rules in "
                "/etc/udev/rules.d and plug the adapter in again, or run the program as a "
                "user whose group may read and write ";
        text += node;
        text += '.';
        break;
    case DK_BUSY:
        text += " Another program is using the adapter: close it and plug the adapter in "
                "again.";
        break;
    default:
        break;
    }
    return text;
}

} // namespace adapter
