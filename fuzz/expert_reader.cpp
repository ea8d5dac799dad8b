// Expert-mode message file reader: refused whole, or a table of 1 to 64 rows
// whose every frame is the one its texts give, and which Save writes so that
// reading it again gives the same messages and a sequence naming them.
#include "fuzz/expert_checks.h"
#include "i2c/tools/expert_file.h"
#include "i2c/tools/expert_message.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

bool isEmpty(const expert::Message& m) {
    for (const std::string& cell : m.cells)
        if (!cell.empty()) return false;
    return true;
}

// The cells of the messages the sequence names, skipping items that name none.
std::vector<std::vector<std::string>> named(const i2cexpert::ExpertDocument& doc) {
    std::vector<std::vector<std::string>> out;
    for (const uint32_t item : doc.sequenceItems)
        if (item <= doc.messages.size() && !isEmpty(doc.messages[item - 1]))
            out.push_back(doc.messages[item - 1].cells);
    return out;
}

} // namespace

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

    // Save leaves out the empty rows and renumbers the sequence: reading it
    // again gives the other rows in order, and each sequence item that named a
    // message names the same message.
    std::vector<expert::Message> kept;
    for (const expert::Message& m : doc->messages)
        if (!isEmpty(m)) kept.push_back(m);
    if (kept.empty()) kept.push_back(doc->messages.front());
    const std::string sequence = doc->sequence.value_or("");
    const auto again = i2cexpert::readExpertFile(i2cexpert::writeExpertFile(table, sequence));
    const auto& back = fuzz::sameMessages(again, kept);
    fuzz::check(back.sequence.has_value() &&
                back.sequenceItems.size() <= doc->sequenceItems.size());
    fuzz::check(named(*doc) == named(back));
    return 0;
}
