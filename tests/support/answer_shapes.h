#pragma once
// The ways an adapter answers a reply whose length its firmware chooses, the
// same in both programs' tests: with the longest answer, with the least bytes
// its command carries, or empty.

namespace answer_shapes {

enum class Answer { Longest, Least, Empty };

inline constexpr Answer kAnswers[] = {Answer::Longest, Answer::Least, Answer::Empty};

inline const char* nameOf(Answer answer) {
    switch (answer) {
    case Answer::Longest:
        return "longest";
    case Answer::Least:
        return "least";
    case Answer::Empty:
        return "empty";
    }
    return "";
}

} // namespace answer_shapes
