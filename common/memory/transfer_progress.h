#pragma once
// The progress display of a long transfer in the main window's status bar:
// sbMessage gives its width to the progress item while the transfer runs and
// takes it back at the end, whichever way the transfer ends.

#include <cstdint>

class MemoryHost;

class TransferProgress {
  public:
    // Shows the bar at 0; `width` is the width the two items trade.
    TransferProgress(MemoryHost& host, int width);
    // Gives the width back when end() was not reached.
    ~TransferProgress();
    TransferProgress(const TransferProgress&) = delete;
    TransferProgress& operator=(const TransferProgress&) = delete;

    // Repaints only when the bar moves: a transfer of many pages would
    // otherwise spend its time painting the same bar.
    void position(int percent);
    // Widths back, then the status text of `status`.
    void end(uint8_t status);

  private:
    void restore();

    MemoryHost& host_;
    int width_;
    bool ended_ = false;
    int shown_ = 0;
};
