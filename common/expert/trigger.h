#pragma once
// The trigger line of the expert modes: drive the adapter's trigger output
// high or low, and read its input, each shown in the window's label.

#include <QColor>

class QLabel;

namespace expert {

// Sends the command and, once its whole frame went out, sets the label to
// "GPIO High" or "GPIO Low"; no reply is read. A frame that did not go out
// whole leaves the label as it was (the link has told why).
void driveTrigger(bool high, QLabel* shown);

// Reads the input line: the label turns green with white text and reads
// "Input Low" or "Input High" (another answer keeps the text); when the frame
// did not go out or no byte came, it turns yellow and keeps its text.
void readTrigger(QLabel* shown);

// The label's look before the first reading.
void showTriggerUnknown(QLabel* shown);

// Once the active adapter is another one, the output label takes back the
// text it has now and the input label its look before the first reading:
// neither shows a level of an adapter the transfers no longer go to.
void forgetTriggerOnAdapterChange(QLabel* out, QLabel* in);

// The label's field and, when valid, its text in these colours; dimmed while
// the label is disabled.
void colourTrigger(QLabel* shown, const QColor& background, const QColor& text = {});

} // namespace expert
