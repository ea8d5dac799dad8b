#pragma once
// The message table of an expert mode: up to 64 messages, each made of the
// texts of its table row and the frame stored for it. Both live in one element,
// so no command can move, insert or drop one without the other. Past the last
// row every stored frame reads as zero bytes: an empty message, which no run
// sends. Rows are numbered from 1, as the table shows them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace expert {

inline constexpr int kMaxMessages = 64;
inline constexpr std::size_t kRecordSize = 134;
// Data bytes a stored frame holds behind its 5 header bytes.
inline constexpr int kMaxDataBytes = 129;

using MessageRecord = std::array<uint8_t, kRecordSize>;

struct Message {
    std::vector<std::string> cells; // the row's texts in column order, UTF-8
    MessageRecord record{};         // all zero for an empty message

    friend bool operator==(const Message&, const Message&) = default;
};

class MessageTable {
  public:
    // cellCount: texts per message; rows: empty messages at start (1 to 64).
    MessageTable(int cellCount, int rows);

    int rows() const { return static_cast<int>(messages_.size()); }
    int cellCount() const { return cellCount_; }
    bool validRow(int row) const { return row >= 1 && row <= rows(); }

    // Row 1 to rows().
    const Message& message(int row) const;
    const std::string& cell(int row, int index) const;
    bool rowIsEmpty(int row) const; // every text empty
    // The stored frame of message number m; zero bytes for any m without a row.
    const MessageRecord& record(int m) const;

    // Each returns false and changes nothing when it cannot act.
    bool insertAfter(int row); // an empty message behind row; not at 64 rows
    bool remove(int row);      // not the only row
    bool clear(int row);       // empty texts, zero frame
    bool set(int row, Message message);
    // Removes the rows whose texts are all empty, from the last to the first,
    // keeping at least one row; returns how many went.
    int compact();
    // The same with the program's own idea of an empty row.
    int compact(const std::function<bool(const Message&)>& isEmpty);
    // That many empty messages (1 to 64).
    void reset(int rows);
    // The whole table at once (1 to 64 messages of the right shape).
    bool replace(std::vector<Message> messages);

    Message emptyMessage() const;

  private:
    bool fits(const Message& message) const;

    int cellCount_;
    std::vector<Message> messages_;
};

} // namespace expert
