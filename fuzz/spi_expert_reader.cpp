// SPI expert-mode message file reader: refused whole, or a table of 1 to 64
// messages whose every frame is the one its MOSI Data text gives, with no
// text holding the comment mark, and which Save writes so that reading it
// again gives the same table and sequence.
#include "common/expert/editor_rules.h"
#include "fuzz/expert_checks.h"
#include "spi/tools/spi_data_file.h"
#include "spi/tools/spi_message.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto result = spiexpert::readSpiFile(text);
    const auto* doc = fuzz::documentOrReason(result);
    if (!doc) return 0;
    fuzz::check(!doc->messages.empty() && doc->messages.size() <= 64);
    if (doc->sequence)
        fuzz::check(
            expert::sequenceNumbers(*doc->sequence, spiexpert::kMaxFileSequenceItems).has_value());

    expert::MessageTable table(spiexpert::kCellCount, 1);
    fuzz::check(table.replace(doc->messages));
    for (int m = 1; m <= table.rows(); ++m) {
        const expert::Message& msg = table.message(m);
        const auto built = spiexpert::recordFromText(msg.cells[spiexpert::cData]);
        fuzz::check(built.error.empty() && built.record == msg.record);
        fuzz::check(msg.record[3] <= 129);
        fuzz::check(msg.record[3] == 0 || msg.record[0] == spiexpert::packetCount(msg.record[3]));
        for (const std::string& cell : msg.cells)
            fuzz::check(cell.find(spiexpert::kCommentMark) == std::string::npos);
    }

    const std::string sequence = doc->sequence.value_or("");
    const auto again = spiexpert::readSpiFile(spiexpert::writeSpiFile(table, sequence));
    fuzz::check(fuzz::sameMessages(again, doc->messages).sequence == sequence);
    return 0;
}
