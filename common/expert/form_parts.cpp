/*
 * Builds the widgets and small behaviours both expert windows share: the message table's view,
 * tool rows, menu commands, and the Send, Sequence and Trigger group boxes. Each group builder
 * returns a struct of raw pointers to widgets owned through their Qt parents. SendGate lets a
 * window run only one send command at a time. runContinuousButton runs the continuous loop inside
 * that gate and uses the button's own caption as the loop's stop flag. The remaining helpers wrap
 * the platform's file dialogs and message boxes, so callers get back a path or nullopt, or a bool
 * that says whether to carry on.
 */
#include "common/expert/form_parts.h"

#include "common/expert/grid_keys.h"
#include "common/expert/trigger.h"
#include "platform/ui/dialogs_seam.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace expert {

namespace {

// Watches the table and the sequence for what opens an editor.
class EditorOpeners : public QObject {
  public:
    // The filter takes the view as its Qt parent, so it is deleted with the table; the two widget
    // pointers are kept only to compare against the watched object.
    EditorOpeners(QTableView* view, QLineEdit* sequence, std::function<void()> openEditor,
                  std::function<void()> openSequence)
        : QObject(view), view_(view), sequence_(sequence), openEditor_(std::move(openEditor)),
          openSequence_(std::move(openSequence)) {
        view->installEventFilter(this);
        sequence->installEventFilter(this);
    }

  protected:
    // Returning true swallows the event, so an editor key never reaches the table's own key
    // handling and the double-click does nothing else on the read-only sequence; every other event
    // passes on.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The cast is reached only after the KeyPress test, which the && order evaluates first.
        if (watched == view_ && event->type() == QEvent::KeyPress &&
            opensEditor(*static_cast<QKeyEvent*>(event))) {
            openEditor_();
            return true;
        }
        if (watched == sequence_ && event->type() == QEvent::MouseButtonDblClick) {
            openSequence_();
            return true;
        }
        return false;
    }

  private:
    QObject* view_;
    QObject* sequence_;
    std::function<void()> openEditor_;
    std::function<void()> openSequence_;
};

} // namespace

void setupMessageView(QTableView* view, QAbstractItemModel* model, int rowHeight) {
    view->setObjectName(QStringLiteral("grdData"));
    view->setModel(model);
    view->setToolTip(QStringLiteral("Double-click on the desired message to edit the message"));
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->hide();
    // The hidden header still sizes the rows, so the fixed height applies even though the header
    // is not shown.
    view->verticalHeader()->setDefaultSectionSize(rowHeight);
}

int currentRow(const QTableView* view) {
    // Turns Qt's 0-based row into the table's 1-based numbering: a current index on row 4 gives 5,
    // and no current index (row -1) gives 0, which the clamp lifts to 1; an empty model also
    // yields 1.
    const int row = view->currentIndex().row() + 1;
    return std::max(1, std::min(row, view->model()->rowCount()));
}

void goToRow(QTableView* view, int row, int firstColumn) {
    // Clamps the 1-based row into 1..rowCount, so row 0 becomes 1 and row 70 in a 64-row model
    // becomes 64.
    row = std::max(1, std::min(row, view->model()->rowCount()));
    // With no current index column() is -1, so firstColumn wins; a current column further right is
    // kept as it is.
    const int column = std::max(view->currentIndex().column(), firstColumn);
    view->setCurrentIndex(view->model()->index(row - 1, column));
}

void bindEditorOpeners(QTableView* view, QLineEdit* sequence, std::function<void()> openEditor,
                       std::function<void()> openSequence) {
    // The view owns the new filter through its Qt parent, so nothing here keeps the pointer.
    new EditorOpeners(view, sequence, std::move(openEditor), std::move(openSequence));
}

QToolButton* toolButton(QWidget* parent, const char* name, const QString& text,
                        const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// A Tool with a null button pointer becomes a 12-pixel gap; any other writes the new button
// through that pointer, which fills the caller's member. Buttons sit 2 pixels apart with no
// margins.
QWidget* toolRow(QWidget* parent, std::span<const Tool> tools) {
    auto* bar = new QWidget(parent);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    for (const Tool& t : tools) {
        if (!t.button) {
            row->addSpacing(12);
            continue;
        }
        *t.button =
            toolButton(bar, t.name, QString::fromLatin1(t.text), QString::fromLatin1(t.hint));
        // parent is the connection's context object, so handler is no longer called once parent is
        // destroyed.
        QObject::connect(*t.button, &QToolButton::clicked, parent, t.handler);
        row->addWidget(*t.button);
    }
    return bar;
}

QAction* menuCommand(QWidget* form, QMenu* menu, const char* name, const QString& caption,
                     const QKeySequence& keys, std::function<void()> handler) {
    // The form is the context of the handler, and the action belongs to menu.
    QAction* a = menu->addAction(caption, form, std::move(handler));
    a->setObjectName(QLatin1String(name));
    a->setShortcut(keys);
    return a;
}

SendGroup sendGroup(QWidget* parent, std::span<const char* const, 4> hints) {
    SendGroup g{};
    g.box = new QGroupBox(QStringLiteral("Send"), parent);
    auto* grid = new QGridLayout(g.box);
    // Pairs each output slot of g with its object name and caption, in the same order that hints
    // is indexed.
    const struct {
        QPushButton** button;
        const char* name;
        const char* caption;
    } buttons[] = {{&g.one, "btnSendOne", "Send Message"},
                   {&g.all, "btnSendAll", "Send All"},
                   {&g.sequence, "btnSequence", "Send Sequence"},
                   {&g.continuous, "btnSendContinuous", kSendContinuously}};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(buttons[i].caption), g.box);
        b->setObjectName(QLatin1String(buttons[i].name));
        b->setToolTip(QString::fromLatin1(hints[static_cast<std::size_t>(i)]));
        *buttons[i].button = b;
        // i / 2 picks the row and i % 2 the column, so index 2 (Send Sequence) lands in row 1,
        // column 0.
        grid->addWidget(b, i / 2, i % 2);
    }
    return g;
}

SequenceGroup sequenceGroup(QWidget* parent, const QString& sequence, const QString& active) {
    SequenceGroup g{};
    g.box = new QGroupBox(QStringLiteral("Sequence"), parent);
    auto* grid = new QGridLayout(g.box);
    g.sequence = new QLineEdit(sequence, g.box);
    g.sequence->setObjectName(QStringLiteral("edtSequence"));
    g.sequence->setReadOnly(true);
    g.sequence->setToolTip(QStringLiteral(" Double-click to edit the sequence"));
    g.active = new QLineEdit(active, g.box);
    g.active->setObjectName(QStringLiteral("edtRow"));
    g.active->setReadOnly(true);
    // The active-message field takes no focus, so Tab passes over it.
    g.active->setFocusPolicy(Qt::NoFocus);
    g.sending = new QLabel(QStringLiteral("Idle"), g.box);
    g.sending->setObjectName(QStringLiteral("lblSending"));
    // The sequence spans both columns of row 0, and row 1 holds the active field and the sending
    // label; the column-1 stretch gives the label the spare width.
    grid->addWidget(g.sequence, 0, 0, 1, 2);
    grid->addWidget(g.active, 1, 0);
    grid->addWidget(g.sending, 1, 1);
    grid->setColumnStretch(1, 1);
    return g;
}

TriggerGroup triggerGroup(QWidget* parent, const QString& outText) {
    TriggerGroup g{};
    g.box = new QGroupBox(QStringLiteral("Trigger"), parent);
    auto* grid = new QGridLayout(g.box);
    g.high = toolButton(g.box, "btnTriggerHigh", QStringLiteral("Set Trigger Out High"),
                        QStringLiteral("Set Trigger Out High"));
    // The Tag property holds the level value: 1 on this button and 0 on the low one.
    g.high->setProperty("Tag", 1);
    g.low = toolButton(g.box, "btnTriggerLow", QStringLiteral("Set Trigger Low"),
                       QStringLiteral("Set Trigger Low"));
    g.low->setProperty("Tag", 0);
    g.out = new QLabel(outText, g.box);
    g.out->setObjectName(QStringLiteral("lblTriggerOut"));
    g.read = toolButton(g.box, "btnRead", QStringLiteral("Read"), QStringLiteral("Read Input Pin"));
    g.in = new QLabel(g.box);
    g.in->setObjectName(QStringLiteral("lblTrigger"));
    showTriggerUnknown(g.in);
    forgetTriggerOnAdapterChange(g.out, g.in);
    grid->addWidget(g.high, 0, 0);
    grid->addWidget(g.low, 0, 1);
    grid->addWidget(g.out, 0, 2);
    grid->addWidget(g.read, 1, 0);
    grid->addWidget(g.in, 1, 1, 1, 2);
    return g;
}

// busy_ is set before command runs, so a nested call made while command lets events run returns at
// once and does nothing. The QPointer watches the window because command may destroy it, and this
// gate with it; busy_ is then left untouched.
void SendGate::run(const std::function<void()>& command) {
    if (busy_) return;
    busy_ = true;
    const QPointer<QObject> alive(window_);
    command();
    // The gate went with its window.
    if (alive) busy_ = false;
}

std::optional<RunOutcome> runContinuousButton(QPushButton* button, SendGate& gate,
                                              const std::function<bool()>& closing,
                                              const std::function<RunOutcome()>& pass) {
    const QString send = QString::fromLatin1(kSendContinuously);
    // The caption is the run state: any text other than kSendContinuously means a run is under
    // way, and setting it back is what stops that run.
    if (button->text() != send) {
        // Ends a running loop at its next check.
        button->setText(send);
        return std::nullopt;
    }
    std::optional<RunOutcome> outcome;
    // outcome is captured by reference and stays nullopt when the gate refuses to run the lambda.
    gate.run([&] {
        button->setText(QStringLiteral("Stop Sequencing"));
        // Draws the new caption at once, before the loop starts its passes.
        button->repaint();
        const QPointer<QPushButton> alive(button);
        outcome =
            runContinuously(pass, [&] { return alive && !closing() && alive->text() != send; });
        // Restores the caption only while the button still exists.
        if (alive) button->setText(send);
    });
    return outcome;
}

namespace {

// The setup both dialogs start from: only the default extension is set, and each caller fills in
// the rest.
ui::FileDialogSetup textFiles() {
    ui::FileDialogSetup setup;
    setup.defaultExt = QStringLiteral("txt");
    return setup;
}

} // namespace

std::optional<QString> chooseSaveFile(QWidget* parent) {
    ui::FileDialogSetup setup = textFiles();
    setup.filter = QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*");
    // Asks before overwriting, and accepts a name that does not exist yet, which a new file needs.
    setup.askBeforeReplace = true;
    setup.mustExist = false;
    const auto chosen = ui::saveFile(parent, setup);
    if (!chosen) return std::nullopt;
    return chosen->fileName;
}

std::optional<QString> chooseOpenFile(QWidget* parent) {
    ui::FileDialogSetup setup = textFiles();
    setup.title = QStringLiteral("Open data file");
    setup.filter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    const auto chosen = ui::openFile(parent, setup);
    if (!chosen) return std::nullopt;
    return chosen->fileName;
}

// An unchanged table skips the question. Yes gives save()'s result, No gives true without saving,
// and Cancel, which is offered only when withCancel is set, gives false.
bool settleChanges(bool changed, bool withCancel, const std::function<bool()>& save) {
    if (!changed) return true;
    const ui::Answer answer =
        ui::message(QStringLiteral("Save changes?"),
                    withCancel ? ui::Buttons::YesNoCancel : ui::Buttons::YesNo, ui::Icon::Question);
    if (answer == ui::Answer::Cancel) return false;
    // A save that was cancelled or failed keeps everything: the table is
    // nowhere else yet.
    if (answer == ui::Answer::Yes) return save();
    return true;
}

void showError(const std::string& text) {
    ui::message(QString::fromStdString(text), ui::Buttons::Ok, ui::Icon::Error);
}

// A filled optional from saveBytes holds the reason, which is shown before returning false.
bool writeDocument(const QString& path, const std::string& bytes) {
    // The file is replaced only once the whole text is written.
    if (const auto error = saveBytes(path, bytes)) {
        showError(*error);
        return false;
    }
    return true;
}

// Only a header error goes to the caller's notMessageFile; every other kind shows its own message
// in an error box.
void showReadError(const ReadError& error, const std::function<void()>& notMessageFile) {
    if (error.kind == ReadError::Kind::Header)
        notMessageFile();
    else
        showError(error.message);
}

} // namespace expert
