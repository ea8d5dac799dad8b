#pragma once
// The trigger line of the expert modes: drive the adapter's trigger output
// high or low, and read its input, each shown in the window's label.

#include <QColor>

class QLabel;

namespace expert {

// Sets the label to "GPIO High" or "GPIO Low" and then sends the command;
// what went out is not checked and no reply is read.
void driveTrigger(bool high, QLabel* shown);

// Reads the input line: the label turns green with white text and reads
// "Input Low" or "Input High" (another answer keeps the text); when the frame
// did not go out or no byte came, it turns yellow and keeps its text.
void readTrigger(QLabel* shown);

// The label's look before the first reading.
void showTriggerUnknown(QLabel* shown);

// The label's field and, when valid, its text in these colours; dimmed while
// the label is disabled.
void colourTrigger(QLabel* shown, const QColor& background, const QColor& text = {});

} // namespace expert
