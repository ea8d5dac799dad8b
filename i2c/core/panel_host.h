#pragma once
// What the panels and tools use of Lintara's main window: the MDI area they
// live in, the status texts, the window items and the I2C primitives. The
// main window implements it; panels never include the main window itself.

#include <cstdint>
#include <span>

class QMdiArea;
class MemoryHost;

class PanelHost {
  public:
    virtual QMdiArea* panelArea() = 0;
    virtual MemoryHost* panelMemoryHost() = 0;

    // The status text of an adapter status, in the message item.
    virtual void ErrorMessage(uint8_t Acknowledge) = 0;
    // Clears the message item.
    virtual void ResetWarning() = 0;
    // The window items (Cascade, Tile, Minimize All, Close, Close All).
    virtual void EnableMenus() = 0;
    virtual void DisableMenus() = 0;

    // I2C transfers on the active adapter; each shows its status (255 when
    // the frame was not sent or no reply came).
    virtual uint8_t I2CWriteByte(uint8_t Address, uint8_t Subaddress, uint8_t DataByte) = 0;
    virtual void I2CReadByte(uint8_t Address, uint8_t Subaddress,
                             std::span<uint8_t> ReceiveBuffer) = 0;
    // Sends the block write and returns the bytes that went out; shows nothing.
    virtual uint16_t I2CWriteArray(uint8_t address, uint8_t subaddress, uint16_t NumBytes,
                                   std::span<const uint8_t> DataPointer) = 0;
    virtual void I2CReadArray(uint8_t Address, uint8_t Subaddress, int32_t NumBytes,
                              std::span<uint8_t> ReceiveBuffer) = 0;

  protected:
    ~PanelHost() = default;
};

// The main window while it exists, else null.
PanelHost* panelHost();
