/*
 * Stores the messages in a 0-based vector while every public call takes 1-based rows, converting
 * with row - 1 at each access. Each mutator checks its row and the message's shape first, and
 * returns false without touching the vector when it cannot act. As a result the table always holds
 * 1 to kMaxMessages messages, each with cellCount_ texts.
 */
#include "common/expert/message_table.h"

#include <algorithm>
#include <utility>

namespace expert {

namespace {
bool allEmpty(const Message& m) {
    return std::all_of(m.cells.begin(), m.cells.end(),
                       [](const std::string& s) { return s.empty(); });
}
} // namespace

MessageTable::MessageTable(int cellCount, int rows) : cellCount_(cellCount) {
    reset(rows);
}

const Message& MessageTable::message(int row) const {
    // at() throws std::out_of_range for a row outside 1..rows(), unlike record(), which falls back
    // to zeros.
    return messages_.at(static_cast<std::size_t>(row - 1));
}

const std::string& MessageTable::cell(int row, int index) const {
    return message(row).cells.at(static_cast<std::size_t>(index));
}

bool MessageTable::rowIsEmpty(int row) const {
    return allEmpty(message(row));
}

const MessageRecord& MessageTable::record(int m) const {
    // A function-local static gives a zeroed frame whose reference outlives the call.
    static const MessageRecord kEmpty{};
    return validRow(m) ? message(m).record : kEmpty;
}

Message MessageTable::emptyMessage() const {
    return Message{std::vector<std::string>(static_cast<std::size_t>(cellCount_)), {}};
}

bool MessageTable::fits(const Message& m) const {
    return m.cells.size() == static_cast<std::size_t>(cellCount_);
}

bool MessageTable::insertAfter(int row) {
    if (rows() >= kMaxMessages || !validRow(row)) return false;
    // Index row is just behind the 1-based row, so insertAfter(2) puts the new message at index 2,
    // which is row 3.
    messages_.insert(messages_.begin() + row, emptyMessage());
    return true;
}

bool MessageTable::remove(int row) {
    if (rows() <= 1 || !validRow(row)) return false;
    messages_.erase(messages_.begin() + (row - 1));
    return true;
}

bool MessageTable::clear(int row) {
    if (!validRow(row)) return false;
    messages_[static_cast<std::size_t>(row - 1)] = emptyMessage();
    return true;
}

bool MessageTable::set(int row, Message m) {
    if (!validRow(row) || !fits(m)) return false;
    messages_[static_cast<std::size_t>(row - 1)] = std::move(m);
    return true;
}

int MessageTable::compact() {
    return compact(allEmpty);
}

int MessageTable::compact(const std::function<bool(const Message&)>& isEmpty) {
    int removed = 0;
    // Walks from the last row upward so each erase leaves the rows still to be checked in place.
    // The rows() > 1 test keeps one row: with three empty rows, rows 3 and 2 go, row 1 stays, and
    // 2 is returned.
    for (int row = rows(); row >= 1 && rows() > 1; --row) {
        if (!isEmpty(message(row))) continue;
        messages_.erase(messages_.begin() + (row - 1));
        ++removed;
    }
    return removed;
}

void MessageTable::reset(int count) {
    // Out-of-range counts are clamped: 0 gives one row and 100 gives 64.
    count = std::clamp(count, 1, kMaxMessages);
    messages_.assign(static_cast<std::size_t>(count), emptyMessage());
}

bool MessageTable::replace(std::vector<Message> messages) {
    // Size and shape are checked before the move, so a refused vector leaves the table as it was.
    if (messages.empty() || messages.size() > static_cast<std::size_t>(kMaxMessages)) return false;
    if (!std::all_of(messages.begin(), messages.end(),
                     [this](const Message& m) { return fits(m); }))
        return false;
    messages_ = std::move(messages);
    return true;
}

} // namespace expert
