#pragma once
// Shared by the two expert-mode file readers' fuzz targets: what any message
// file read must give, whichever program's format it is.

#include "common/expert/text_file.h"
#include "fuzz/fuzz_check.h"

#include <variant>

namespace fuzz {

// The document read, or null for a file refused whole, which must say why.
template <class Document>
const Document* documentOrReason(const expert::ReadResult<Document>& result) {
    const auto* doc = std::get_if<Document>(&result);
    if (!doc) check(!std::get<expert::ReadError>(result).message.empty());
    return doc;
}

// What Save wrote, read again, must be read whole and give the same messages.
template <class Document>
const Document& sameMessages(const expert::ReadResult<Document>& again, const Document& doc) {
    const auto* back = std::get_if<Document>(&again);
    check(back != nullptr);
    check(back->messages.size() == doc.messages.size());
    for (std::size_t i = 0; i < doc.messages.size(); ++i) {
        check(back->messages[i].cells == doc.messages[i].cells);
        check(back->messages[i].record == doc.messages[i].record);
    }
    return *back;
}

} // namespace fuzz
