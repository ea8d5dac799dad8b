#pragma once
// Shared by the two expert-mode file readers' fuzz targets: what any message
// file read must give, whichever program's format it is.

#include "common/expert/message_table.h"
#include "common/expert/text_file.h"
#include "fuzz/fuzz_check.h"

#include <variant>
#include <vector>

namespace fuzz {

// The document read, or null for a file refused whole, which must say why.
template <class Document>
const Document* documentOrReason(const expert::ReadResult<Document>& result) {
    const auto* doc = std::get_if<Document>(&result);
    if (!doc) check(!std::get<expert::ReadError>(result).message.empty());
    return doc;
}

// What Save wrote, read again, must be read whole and give these messages.
template <class Document>
const Document& sameMessages(const expert::ReadResult<Document>& again,
                             const std::vector<expert::Message>& messages) {
    const auto* back = std::get_if<Document>(&again);
    check(back != nullptr);
    check(back->messages.size() == messages.size());
    for (std::size_t i = 0; i < messages.size(); ++i) {
        check(back->messages[i].cells == messages[i].cells);
        check(back->messages[i].record == messages[i].record);
    }
    return *back;
}

} // namespace fuzz
