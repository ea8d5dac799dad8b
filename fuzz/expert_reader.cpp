// Expert-mode message file reader: refused whole, or a table of 1 to 64 rows
// whose every frame is the one its texts give, and which Save writes so that
// reading it again gives the same table and sequence.
#include "fuzz/expert_checks.h"
#include "i2c/tools/expert_file.h"
#include "i2c/tools/expert_message.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto result = i2cexpert::readExpertFile(text);
    const auto* doc = fuzz::documentOrReason(result);
    if (!doc) return 0;
    fuzz::check(!doc->messages.empty() && doc->messages.size() <= 64);
    fuzz::check(doc->sequenceItems.size() <= 64);
    for (const uint32_t item : doc->sequenceItems)
        fuzz::check(item >= 1 && item <= 64);

    expert::MessageTable table(i2cexpert::kCellCount, 1);
    fuzz::check(table.replace(doc->messages));
    for (int row = 1; row <= table.rows(); ++row) {
        const expert::Message& m = table.message(row);
        const auto built = i2cexpert::buildMessage(m.cells);
        fuzz::check(built.error.empty() && built.message.record == m.record);
        fuzz::check(m.record[3] <= 129 && i2cexpert::frameLength(m.record) <= 134);
    }

    const std::string sequence = doc->sequence.value_or("");
    const auto again = i2cexpert::readExpertFile(i2cexpert::writeExpertFile(table, sequence));
    const auto& back = fuzz::sameMessages(again, *doc);
    fuzz::check(back.sequence == sequence && back.sequenceItems == doc->sequenceItems);
    return 0;
}
