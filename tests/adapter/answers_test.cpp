// The rule for the replies whose length the adapter chooses, shared by both
// programs and the library: what each needs, the room each read asks for,
// and that an empty reply never counts. Every read of the library goes
// through this rule; its transport reads whole packets, so the room it asks
// for is seen nowhere else.
#include "common/adapter/answers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Answers, EachReplyNeedsTheBytesTheSystemTakesAndHasRoomForTheLongest) {
    const struct {
        uint8_t command;
        std::size_t wanted; // the buffer a caller reads into
        std::size_t needed; // the least that counts
        std::size_t room;   // what the read asks for
    } rows[] = {
        {cmdGetFirmwareRevision, 1, 1, 2}, // the library's revision
        {cmdGetFirmwareRevision, 2, 1, 2}, // the programs' revision
        {cmdI2CGetIgnoreAck, 1, 1, 2},     // the library's state
        {cmdI2CGetIgnoreAck, 2, 1, 2},     // Lintara's state
        {cmdGetSPIConfig, 1, 1, 2},        // the SPI Configuration dialog
        {cmdGetSPIConfig, 2, 1, 2},        // a selection in Serevo
        {cmdGetHardwareInfo, 4, 4, 5},     // Serevo and the library
        {cmdGetHardwareInfo, 5, 4, 5},     // Lintara
        {cmdSPIWriteWithOC, 1, 1, 2},      // the library's acknowledgement
        {cmdSPIWriteWithOC, 2, 1, 2},      // Serevo's
        // A reply of fixed length needs all of it and asks for no more.
        {cmdReadIO, 1, 1, 1},
        {cmdI2CIgnoreAck, 1, 1, 1},
        {cmdSPIWrite, 1, 1, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("command " + std::to_string(row.command) + ", buffer of " +
                     std::to_string(row.wanted));
        EXPECT_EQ(answers::roomOf(row.command, row.wanted), row.room);
        for (std::size_t received = 0; received <= row.room + 1; ++received)
            EXPECT_EQ(answers::counts(row.command, received, row.wanted),
                      received > 0 && received >= row.needed)
                << received << " bytes";
    }
    // A buffer too small for the bytes the system takes never counts.
    EXPECT_FALSE(answers::counts(cmdGetHardwareInfo, 5, 3));
}

} // namespace
