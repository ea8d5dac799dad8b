/*
 * Runs the send loops of an expert mode. runPass walks the items in order and asks the RunSteps
 * hooks in a fixed order for each one: present, announce, send, goesOn, pauseMs, beforePause,
 * finished. runContinuously repeats a pass and merges the passes' statuses by the same rule as
 * runPass. Between passes it runs pending events, asks keepGoing and checks whether the adapter
 * has been replaced. showOutcome puts the merged status in the host's status bar.
 */
#include "common/expert/runner.h"

#include "common/adapter/adapter_link.h"
#include "common/adapter/adapter_watch.h"
#include "common/adapter/status.h"
#include "platform/ui/delay.h"

#include <QCoreApplication>

namespace expert {

RunOutcome runPass(std::span<const int> items, const RunSteps& steps) {
    RunOutcome outcome;
    for (const int item : items) {
        const bool present = steps.present(item);
        if (steps.announce && (present || steps.announceSkipped)) steps.announce(item);
        if (present) {
            const uint8_t status = steps.send(item);
            // The status is replaced only while it is unset or still a success, so the first
            // failure sticks; for example, success, then X, then success gives X.
            if (!outcome.status || *outcome.status == stTransmissionSuccessful)
                outcome.status = status;
            // The stop rule is checked before the pause, so a stopping status gets no pause and no
            // finished call, and neither completed nor refused is set.
            if (!steps.goesOn(status)) return outcome;
            const std::optional<uint32_t> ms = steps.pauseMs(item);
            if (!ms) {
                outcome.refused = true;
                return outcome;
            }
            // A zero pause skips both beforePause and the delay.
            if (*ms) {
                if (steps.beforePause) steps.beforePause(item);
                ui::exactDelayMs(*ms);
            }
        }
        // Skipped items reach this line too; an item that ended the pass never does.
        if (steps.finished) steps.finished(item);
    }
    outcome.completed = true;
    return outcome;
}

void showOutcome(const RunOutcome& outcome) {
    AdapterHost* bar = adapter::host();
    // With no host there is nothing to show; a refusal before anything was sent leaves the bar as
    // it was.
    if (!bar || (outcome.refused && !outcome.status)) return;
    if (outcome.status)
        bar->ErrorMessage(*outcome.status);
    else
        bar->ResetWarning();
}

// A pass that does not complete ends the run at once, keeping its refused flag; completed is set
// only when keepGoing stops the run.
RunOutcome runContinuously(const std::function<RunOutcome()>& pass,
                           const std::function<bool()>& keepGoing) {
    const adapter::AdapterWatch watch;
    RunOutcome last;
    for (;;) {
        const RunOutcome outcome = pass();
        if (outcome.status && (!last.status || *last.status == stTransmissionSuccessful))
            last.status = outcome.status;
        if (!outcome.completed) {
            last.refused = outcome.refused;
            return last;
        }
        // Events run before keepGoing is asked, so a Stop click made during the pass is already
        // seen.
        QCoreApplication::processEvents();
        if (!keepGoing()) break;
        // Its adapter unplugged while events ran and another one now active:
        // the run ends as if its adapter had failed, before a frame goes out.
        // A failure a pass went on after stays the run's first.
        if (watch.replaced()) {
            if (!last.status || *last.status == stTransmissionSuccessful)
                last.status = stHardwareNotDetected;
            adapter::tellAdapterReplaced();
            return last;
        }
    }
    last.completed = true;
    return last;
}

} // namespace expert
