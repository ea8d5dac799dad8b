/*
 * Dovrel: the adapter API library. A flat C interface through which a program
 * drives the I2C and SPI host adapters.
 *
 * Life cycle. Loading the library starts nothing; the first call after
 * loading (any export but ShutdownProcedure) opens the USB driver kit and
 * returns once every adapter attached by then is listed, the first of the list
 * active. With none attached it waits for a first one until 2 seconds after
 * the load at the latest. It lists for no more than 2 seconds: an adapter
 * slower to give its serial number is listed later, as one plugged in later.
 * Later calls do not wait.
 *
 * Which adapter is active. Adapters plugged in later are listed as they come.
 * An attach never takes the calls away from the active adapter (the one
 * selected, or the first at load). An adapter that is unplugged is dropped
 * from the list; when it was the active one, none is active: the exports fail
 * as with no adapter, and never go to another adapter on their own. Then:
 *  - a client that has never called SelectBySerialNumber gets the next
 *    adapter plugged in, whichever it is, as the active one (so a program may
 *    start before its adapter is plugged in);
 *  - once the client has called SelectBySerialNumber, only the adapter it
 *    chose becomes active on its own: the next one plugged in whose serial
 *    number (read whole, and not -1) is the chosen number, or one listed
 *    without its number whose number, read at a later attach, is the chosen
 *    one. Any other adapter stays inactive until the client selects it,
 *    another with the chosen number that stayed plugged in included. Each selection
 *    starts the choice afresh: one that returns 1 chooses its adapter; one
 *    that returns 0 keeps the adapter the calls still go to as the chosen
 *    one (once it is unplugged, only an adapter plugged in afterwards can be
 *    it back), and with none chooses the number asked for: the adapter with
 *    it becomes active once its number is read, whenever it was plugged in
 *    (so a client may select its adapter before it is plugged in).
 * The choice lasts until ShutdownProcedure or the unload.
 *
 * ShutdownProcedure closes the kit; when the library is unloaded without it,
 * the kit is closed all the same, by a thread of the library's own that ends
 * by itself shortly after the unload. The library's threads run in
 * libdovrel-usb, which stays loaded once loaded. Closing the kit waits for
 * the serial-number request of an adapter being listed, which gives up after
 * 4 seconds as a transfer does: ShutdownProcedure, the process's exit, and
 * the first call after the library is unloaded without ShutdownProcedure and
 * loaded again (which closes the earlier kit first, then lists for its 2
 * seconds) wait for it no longer than that.
 *
 * Messages. Problems (no adapter, a failed transfer, a count over a limit) are
 * reported as lines on standard error while the message switch equals 1 (a
 * count over a limit takes three lines: the limit, the export, "Transmission
 * aborted."). The switch is 1 when the library is loaded and set back to 1
 * when it is unloaded.
 *
 * Results. A call succeeds only when its whole command frame went out and,
 * when it reads a reply, what it takes from the reply came back: the status
 * byte and all the data asked for, a query's answer (byte 0 of the firmware
 * revision and of the ignore-acknowledge mode, the four bytes of the hardware
 * status; an adapter may send more, which are not used), a write's
 * acknowledgement (any byte). A reply cut short, none at all or an adapter
 * gone in between is a failure, never the first bytes that came. Exports that return
 * an adapter status (the I2C transfers, whose reply begins with it) give the
 * status byte the adapter sent (0 = success, 1 address not acknowledged,
 * 2 data not acknowledged, ...), 10 when a byte count is over the export's
 * limit (nothing is sent) and 255 when the frame did not go out whole or no
 * status came. A status that is not 0 is returned as it came, whether the
 * adapter sent the data bytes behind it or its status byte alone, so an
 * address nobody answers reads 1 on every adapter; a status 0 counts only
 * with all the data behind it, and is 255 otherwise. Exports without a reply
 * return 1 (or -1) when their frame went out and 0 when it did not; the
 * others return the value they read, or the failure value given with each. A
 * failure inside the library (memory or a thread that cannot be had) gives
 * the same value as a frame that did not go out, with a message; no C++
 * exception ever leaves an export.
 *
 * Data. Read buffers must hold the number of bytes asked for; they are written
 * only on a success: the whole reply came and, for the I2C reads, its status
 * is 0. A NULL data or read buffer where the count is above 0 (or where there
 * is no count, as for I2CReceiveByte, I2CReadByte and GetHardwareInfo) is
 * refused: nothing is sent and the result is 255 (GetSerialNumbers, whose
 * result is a count, gives 0); a count over the export's limit is answered
 * 10 first, as always. With a count of 0 the pointer is not used and
 * may be NULL. Slave addresses are 8-bit (the read/write bit in bit 0; every
 * export sets or clears it itself). Counts in frames go out high byte first.
 *
 * Threads. Calls from several threads must be serialised by the caller. The
 * library's own thread, which lists adapters as they come and go, shares
 * nothing with a caller's thread without a lock. ShutdownProcedure called
 * while another thread's call waits for its reply waits until that call has
 * ended (a transfer gives up after 4 seconds); a call made meanwhile waits
 * for the shutdown, wakes when it ends and then fails as with no adapter,
 * sending nothing.
 */
#ifndef DOVREL_H
#define DOVREL_H

#include <stdint.h>

#if defined(__GNUC__)
#define DOVREL_API __attribute__((visibility("default")))
#else
#define DOVREL_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Life cycle, adapter list and selection ---------------------------- */

/* The number of attached adapters, at most 10 (the serial table's size);
 * 0 when none is attached or when the first adapter's serial number is 0. */
DOVREL_API int32_t GetNumberOfDevices(void);

/* Copies the serial numbers of the attached adapters (in list order, at most
 * 10) and returns how many it copied; 0 and nothing copied as
 * GetNumberOfDevices, or when serials is NULL. serials must always hold 10
 * int32 slots, whatever GetNumberOfDevices() said just before: the library
 * lists adapters plugged in on a thread of its own, so one may be added
 * between the two calls, and the call cannot know the table's size.
 * A serial number is the first four characters of the adapter's
 * serial-number text read as decimal digits ("0042" gives 42, "004217" gives
 * 42 as well: characters after the fourth are not read); a text whose first
 * four characters are not all digits, or that is shorter, reads as -1, as
 * does one that could not be read. */
DOVREL_API int32_t GetSerialNumbers(int32_t* serials);

/* Makes the attached adapter with that serial number active: 1. 0 when none
 * has it; the active adapter then stays the one that was. Either way the
 * client has chosen: see "Which adapter is active" above. */
DOVREL_API int32_t SelectBySerialNumber(int32_t serialNumber);

/* Closes the driver kit and its events; its threads have ended when it
 * returns. A call still running on another thread ends first. Safe to call
 * twice; exports called afterwards fail as with no adapter until the library
 * is loaded again. */
DOVREL_API void ShutdownProcedure(void);

/* 0x8300. */
DOVREL_API int32_t Get_DLL_Version(void);

/* Sets the message switch (messages show only while it is 1); returns 1. */
DOVREL_API int32_t ShowDLLErrorMessages(int32_t value);

/* ---- I2C ---------------------------------------------------------------- */

/* Writes value to register subaddress of the slave. Status. */
DOVREL_API uint8_t I2CWriteByte(uint8_t address, uint8_t subaddress, uint8_t value);
/* Writes one byte with no register byte. Status. */
DOVREL_API uint8_t I2CSendByte(uint8_t address, uint8_t value);
/* Reads one byte with no register byte into *value. Status; 255 when no
 * status came, or a status 0 without its data byte. *value is written only on
 * a status 0 with its data. */
DOVREL_API uint8_t I2CReceiveByte(uint8_t address, uint8_t* value);
/* Reads register subaddress into *value (write, repeated START, read). */
DOVREL_API uint8_t I2CReadByte(uint8_t address, uint8_t subaddress, uint8_t* value);
/* Reads count bytes (at most 256) from register subaddress on. */
DOVREL_API uint8_t I2CReadArray(uint8_t address, uint8_t subaddress, uint16_t count,
                                uint8_t* buffer);
/* Reads count bytes (at most 256) from a two-byte subaddress on. */
DOVREL_API uint8_t I2CReadArrayDB(uint8_t address, uint8_t subaddressHigh, uint8_t subaddressLow,
                                  uint16_t count, uint8_t* buffer);
/* Writes writeCount bytes (at most 256), repeated START, reads readCount bytes
 * (at most 256) into readBuffer. */
DOVREL_API uint8_t I2CWriteRepRead(uint8_t address, uint16_t writeCount, const uint8_t* writeData,
                                   uint16_t readCount, uint8_t* readBuffer);
/* Reads count bytes (at most 500), ending with STOP when stop is not 0 and
 * without it otherwise. A count of 0 sends nothing and returns 0. */
DOVREL_API uint8_t I2CRead(uint8_t address, uint16_t count, uint8_t* buffer, int32_t stop);
/* Reads count bytes (0 to 256) from register subaddress of the slave at a
 * 10-bit address. */
DOVREL_API uint8_t I2C10ReadArray(uint16_t address10, uint8_t subaddress, int32_t count,
                                  uint8_t* buffer);
/* Writes count bytes (at most 500) with no register byte, ending with STOP
 * when stop is not 0. A count of 0 sends nothing and returns 0. */
DOVREL_API uint8_t I2CWrite(uint8_t address, uint16_t count, const uint8_t* data, int32_t stop);
/* Writes count bytes (at most 500) from register subaddress on. */
DOVREL_API uint8_t I2CWriteArray(uint8_t address, uint8_t subaddress, uint16_t count,
                                 const uint8_t* data);
/* Writes count bytes (at most 256) from a two-byte subaddress on. */
DOVREL_API uint8_t I2CWriteArrayDB(uint8_t address, uint8_t subaddressHigh, uint8_t subaddressLow,
                                   uint16_t count, const uint8_t* data);
/* Writes count1 bytes to the first slave, repeated START, count2 bytes to the
 * second slave, STOP; count1 + count2 at most 500. Status. */
DOVREL_API uint8_t I2CWriteRepWrite(uint8_t address1, uint16_t count1, const uint8_t* data1,
                                    uint8_t address2, uint16_t count2, const uint8_t* data2);
/* Writes count bytes (0 to 256) from register subaddress on to the slave at a
 * 10-bit address. */
DOVREL_API uint8_t I2C10WriteArray(uint16_t address10, uint8_t subaddress, int32_t count,
                                   const uint8_t* data);
/* Sets the bus clock from kHz: the high and low times are half each of
 * T = 8000 / kHz ticks of 125 ns (rounded down), so the clock set,
 * 8000000 / T Hz, is at or above kHz (300 gives 307692 Hz). Below 16 kHz the
 * slowest clock, 15686 Hz; above 1000 kHz 1 MHz. The clock set in Hz; 0 when
 * not sent. */
DOVREL_API uint32_t SetI2CFrequency(int32_t kHz);
/* Sets the clock's high and low time in 125 ns ticks (each 4 to 255; smaller
 * values are raised to 4, larger limited to 255). The clock set in Hz; 0 when
 * not sent. */
DOVREL_API int32_t SetI2CFrequency_DC(int32_t sclHigh, int32_t sclLow);
/* The bus clock in kHz as the adapter reports it; 0 when not sent, when not
 * all 4 bytes of the reply came or when it holds no clock. */
DOVREL_API uint32_t GetI2CFrequency(void);
/* Sets the ignore-acknowledge mode (value not 0 = on). 0 once the adapter's
 * reply came; 255 when not sent or it did not. */
DOVREL_API uint8_t I2CIgnoreAck(uint8_t value);
/* The ignore-acknowledge mode byte (not 0 = on); 255 when not sent. */
DOVREL_API uint8_t I2CGetIgnoreAck(void);

/* ---- SPI ---------------------------------------------------------------- */

/* SPI mode in bits 0-1 (0 to 3); bit 4 sets bit 5 of the adapter's
 * configuration byte. 0 sent, 255 not sent. */
DOVREL_API uint8_t SPI_Configure(uint8_t mode);
/* Sets the SPI clock to the fastest of 250, 1000 and 4000 kHz that is not above
 * kHz, or to 125 kHz below 250 (so also below 125). The clock chosen in kHz;
 * 255 when not sent. */
DOVREL_API uint32_t SPI_SetFrequency(uint32_t kHz);
/* Full duplex: clocks count bytes (1 to 500) out of writeData and copies the
 * count bytes received to readData when all came. The first byte received;
 * 255 when not sent, when fewer than count came back or for a count of 0
 * (nothing is sent). readData, written only when all came, tells a failure
 * from a first byte of 0xFF. */
DOVREL_API uint8_t SPI_Generic(uint16_t count, const uint8_t* writeData, uint8_t* readData);
/* Sends count bytes (at most 500) in one chip-select frame. The number of
 * reply bytes read (1, or 0 when none came); 255 when not sent. */
DOVREL_API uint8_t SPI_Write(uint16_t count, const uint8_t* data);
/* Sends writeCount bytes, then reads readCount bytes (each at most 500) in one
 * chip-select frame. 0 when all came (copied to readData); 255 when not sent
 * or when fewer came (readData is then not written). */
DOVREL_API uint8_t SPI_WriteRead(uint16_t writeCount, uint16_t readCount, const uint8_t* writeData,
                                 uint8_t* readData);
/* data[0] is an opcode sent in a chip-select frame of its own (write enable),
 * then data[1..count-1] in a second one; count 1 to 500. 0 when the adapter's
 * acknowledgement came back (one byte or more; its value means nothing); 255
 * when not sent, when nothing came, or for a count of 0 (nothing is sent). */
DOVREL_API uint8_t SPI_WriteWithOC(uint16_t count, const uint8_t* data);

/* Switch the adapter's SPI and I2C interfaces off and on. 1 sent, 0 not. */
DOVREL_API int32_t Disable_SPI(void);
DOVREL_API int32_t Enable_SPI(void);
DOVREL_API int32_t Disable_I2C(void);
DOVREL_API int32_t Enable_I2C(void);

/* ---- General-purpose lines, trigger line, supplies ---------------------- */

/* Sends the configuration value of the SPI connector's lines unchanged and
 * returns the adapter's reply byte; 0 when not sent or when none came. So a
 * result of 0 does not tell whether the adapter answered 0 or the call
 * failed, and nothing else the call gives tells it either. */
DOVREL_API uint8_t Configure_SPI_GPIO(uint8_t value);
/* The same configuration without reading a reply. 1 sent, 0 not. */
DOVREL_API int32_t GPIO_SPI_Configure(uint8_t value);
/* Drives the SPI connector's lines 0-3 from bits 0-3. 1 sent, 0 not. */
DOVREL_API int32_t GPIO_SPI_Write(uint8_t lines);
/* The SPI connector's lines 0-3 in bits 0-3; 255 when not sent or none came. */
DOVREL_API uint8_t GPIO_SPI_Read(void);
/* Drives the I2C connector's lines 0-1 from bits 0-1. 1 sent, 0 not. */
DOVREL_API int32_t GPIO_I2C_Write(uint8_t lines);
/* The I2C connector's lines 0-1 in bits 0-1; 255 when not sent or none came. */
DOVREL_API uint8_t GPIO_I2C_Read(void);
/* The trigger input: 0 low, 1 high; 255 when not sent or none came. */
DOVREL_API uint8_t Read_IO(void);
/* Drives the trigger output high (high not 0) or low. 1 sent, 0 not. */
DOVREL_API int32_t Write_IO(int32_t high);
/* Switch the 3.3 V and the 5 V target supply on (on not 0) or off.
 * -1 sent, 0 not. */
DOVREL_API int32_t Enable3VOutputPower(int32_t on);
DOVREL_API int32_t Enable5VOutputPower(int32_t on);

/* ---- Queries ------------------------------------------------------------ */

/* The firmware revision (high nibble major, low nibble minor); 255 when not
 * sent or none came. */
DOVREL_API uint8_t GetFirmwareRevision(void);
/* Fills info[0..2]: half the I2C clock in kHz modulo 256 (0 when the adapter
 * reports no clock), the 3.3 V supply state, the 5 V supply state (0 = on).
 * 0; 255 when not sent or the reply was short (info is then not written). */
DOVREL_API uint8_t GetHardwareInfo(uint8_t* info);

#ifdef __cplusplus
}
#endif

#endif /* DOVREL_H */
