/*
 * Builds a memory panel around one MemoryImage shown by a hex grid and an ASCII grid, with the
 * controls laid out flat or in a navigation bar, as the style asks. The file menus read a file
 * over the image through readImageFile and save it in one of the style's kinds. Fill, copy and
 * checkerboard work on a copy of the bytes and swap it in whole through applyEdit. changed_
 * records unsaved edits and drives the close question; busy_, counted by TransferGuard, keeps
 * transfer buttons and closing idle while a transfer runs. An application-wide event filter holds
 * keys to hex everywhere in the panel except the ASCII grid.
 */
#include "common/memory/memory_panel.h"

#include <algorithm>

#include "common/dialogs/goto.h"
#include "common/memory/buffer_ops.h"
#include "common/memory/file_io.h"
#include "common/memory/hex_text.h"
#include "common/memory/memory_host.h"
#include "common/memory/memory_image.h"
#include "common/memory/memory_model.h"
#include "common/memory/memory_views.h"
#include "common/memory/qt_path.h"
#include "common/memory/transfer_progress.h"
#include "platform/ui/dialogs_seam.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/panel_menus.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/status_html.h"
#include "platform/widgets/drop_answer.h"
#include "platform/widgets/key_filter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QToolBox>

namespace {

// Mem breaks out of the switch and shares the closing return with any value not listed.
QString extensionOfKind(MemFileKind kind) {
    switch (kind) {
    case MemFileKind::Bin:
        return QStringLiteral("bin");
    case MemFileKind::Hex:
        return QStringLiteral("hex");
    case MemFileKind::Csv:
        return QStringLiteral("csv");
    case MemFileKind::Mem:
        break;
    }
    return QStringLiteral("mem");
}

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// A file of a kind read over the current image; the image is not touched.
memfile::Result<memfile::MemLoad> readImageFile(const QString& path, MemFileKind kind,
                                                MemLayout layout, memfile::ByteView current) {
    using Load = memfile::Result<memfile::MemLoad>;
    // Turns a bytes-only result into a load, passing any error through unchanged.
    const auto imageOnly = [](memfile::Result<memfile::Bytes> r) -> Load {
        if (!r) return r.error();
        return memfile::MemLoad{std::move(r.value()), {}, false};
    };
    // Hex files are read by path with the device size; every other kind is first read whole into
    // memory.
    if (kind == MemFileKind::Hex)
        return imageOnly(memfile::loadHex(memfile::pathOf(path), current.size()));
    // Bin passes the image size to readFile; the other kinds pass none.
    auto file = memfile::readFile(
        memfile::pathOf(path),
        kind == MemFileKind::Bin ? std::optional<std::size_t>(current.size()) : std::nullopt);
    if (!file) return file.error();
    // Taken before the switch; the Bin case moves the file's bytes into readBin and does not use
    // this view.
    const memfile::ByteView bytes = file.value();
    switch (kind) {
    case MemFileKind::Bin:
        return imageOnly(memfile::readBin(std::move(file.value()), current));
    case MemFileKind::Csv:
        return imageOnly(
            memfile::readCsv({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, current));
    // Mem, and any kind not named above, is parsed in the layout the panel uses.
    default:
        return layout == MemLayout::Large ? memfile::readMemLarge(bytes, current)
                                          : memfile::readMemSmall(bytes, current);
    }
}

// A section of the navigation bar: as wide as its controls, scrolling only
// up and down where the panel is lower than the section.
class SectionPage : public QScrollArea {
  public:
    explicit SectionPage(QWidget* parent) : QScrollArea(parent) {
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        // With horizontal scrolling off, a section that is too narrow would clip rather than
        // scroll; minimumSizeHint keeps it from getting that narrow.
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    QSize minimumSizeHint() const override {
        // The width comes from innerWidth and the height from the scroll area, so a section can
        // shrink in height and scroll, but never becomes narrower than its controls.
        return {innerWidth(), QScrollArea::minimumSizeHint().height()};
    }
    // A panel opens tall enough to show the open section whole.
    QSize sizeHint() const override {
        // The whole content's height plus both frame edges, so no scroll bar shows when the panel
        // first opens.
        const int inner = widget() ? widget()->sizeHint().height() : 0;
        return {innerWidth(), inner + 2 * frameWidth()};
    }

  private:
    int innerWidth() const {
        const int inner = widget() ? widget()->minimumSizeHint().width() : 0;
        // The scroll bar's width is reserved even when the bar is hidden, so a section does not
        // change width when it starts to scroll.
        return inner + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    }
};

// The navigation bar keeps one width whichever section is open: that of its
// widest section.
class NavigationBar : public QToolBox {
  public:
    using QToolBox::QToolBox;
    QSize sizeHint() const override { return widest(QToolBox::sizeHint()); }
    QSize minimumSizeHint() const override { return widest(QToolBox::minimumSizeHint()); }

  private:
    QSize widest(QSize size) const {
        // Each page's preferred width plus the frames; e.g. pages of 180 and 240 with frame width
        // 1 give at least 242, whichever page is open.
        for (int i = 0; i < count(); ++i)
            size.setWidth(std::max(size.width(), widget(i)->sizeHint().width() + 2 * frameWidth()));
        return size;
    }
};

// A grid as wide as its row labels and a number of cells.
int gridWidth(const MemoryGridView* view, int cells) {
    // E.g. with labels shown, 16 cells 24 wide, a 15-wide scroll bar and frame width 1: 30 + 384 +
    // 15 + 2 = 431.
    const int header = view->verticalHeader()->isHidden() ? 0 : 30;
    return header + cells * view->horizontalHeader()->defaultSectionSize() +
           view->verticalScrollBar()->sizeHint().width() + 2 * view->frameWidth();
}

// A grid as wide as its row labels and 16 cells.
int naturalWidth(const MemoryGridView* view) {
    return gridWidth(view, 16);
}

// The hex grid and, behind the handle, the ASCII grid. Where the room is
// short the hex grid keeps its 16 columns and the ASCII grid has the rest;
// moving the handle gives the ASCII grid more, up to its 16 columns, the hex
// grid giving way and scrolling. The width the user gave the ASCII grid holds
// when the panel is laid out anew (maximised, restored).
class GridSplitter : public QSplitter {
  public:
    GridSplitter(QWidget* hex, QWidget* text, QWidget* parent) : QSplitter(Qt::Horizontal, parent) {
        setChildrenCollapsible(false);
        addWidget(hex);
        addWidget(text);
        // Stretch 0 on the hex grid and 1 on the ASCII grid sends any growth to the ASCII side
        // before share() adjusts it.
        setStretchFactor(0, 0);
        setStretchFactor(1, 1);
        // Only a move of the handle records the ASCII width; share() gives it back after each
        // resize.
        connect(this, &QSplitter::splitterMoved, this, [this] { textWanted_ = sizes().value(1); });
    }

    // A panel opens with the hex grid whole and the ASCII grid at its least.
    QSize sizeHint() const override {
        QSize hint = QSplitter::sizeHint();
        // With the ASCII grid hidden, the splitter's own hint stands.
        if (!widget(1)->isHidden())
            hint.setWidth(widget(0)->maximumWidth() + handleWidth() +
                          widget(1)->minimumSizeHint().width());
        return hint;
    }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        // The base resize runs first, so contentsRect already has the new width when share divides
        // it.
        QSplitter::resizeEvent(event);
        share();
    }

  private:
    void share() {
        QWidget* hex = widget(0);
        QWidget* text = widget(1);
        // With a hidden ASCII grid the splitter keeps its default sharing.
        if (text->isHidden()) return;
        const int room = contentsRect().width() - handleWidth();
        // E.g. room 600, hex maximum 431, textWanted_ 100: wanted = max(100, 169) = 169, so the
        // hex grid gets 431 and the ASCII grid 169 (if its maximum allows). With room 400 the
        // ASCII grid gets 100 and the hex grid 300, and the hex grid scrolls.
        const int wanted = std::max(textWanted_, room - hex->maximumWidth());
        const int t = std::clamp(wanted, 0, text->maximumWidth());
        setSizes({room - t, t});
    }

    // Stays 0 until the user moves the handle, so the ASCII grid starts with only what the hex
    // grid leaves.
    int textWanted_ = 0;
};

// "Byte Address=0x" and the address label.
QLayout* wordAddressRow(QLabel* address) {
    auto* row = new QHBoxLayout;
    // The prefix label takes the address label's parent, so that label must already have a parent
    // when the row is built.
    row->addWidget(new QLabel(QStringLiteral("Byte Address=0x"), address->parentWidget()));
    row->addWidget(address);
    row->addStretch();
    return row;
}

// A text into a hex edit, the edit growing to hold it whole: a QLineEdit
// cuts a longer text to its length, which would change the number ("0F" in a
// 1-character edit would become "0"). The grown length stays, as shrinking
// it would cut the text again; what the user then types is checked by the
// operations' range warnings. A text already shown is left alone, with the
// cursor and Undo where the user had them.
void showWhole(QLineEdit* edit, const QString& text) {
    if (edit->text() == text) return;
    if (text.size() > edit->maxLength()) edit->setMaxLength(static_cast<int>(text.size()));
    edit->setText(text);
}

// A number into a hex edit with at least `digits` digits.
void setHexText(QLineEdit* edit, uint32_t value, int digits) {
    showWhole(edit, qs(memfile::hexText(value, digits)));
}

QLineEdit* hexEdit(QWidget* parent, const QString& text, int maxLength) {
    auto* edit = new QLineEdit(text, parent);
    // This is the starting limit; showWhole may raise it later.
    edit->setMaxLength(maxLength);
    // A paste is held to the hex keys as typing is.
    edit->setValidator(new widgets::KeyValidator(widgets::KeySet::Hex, true, edit));
    widgets::answerDropsByTake(edit);
    return edit;
}

} // namespace

QString MemoryPanel::fileFilter() const {
    QStringList parts;
    // Each kind adds a description and a pattern, and all the parts are joined with '|'; e.g. Bin
    // then Hex give "bin files (*.bin)|*.bin|hex files (*.hex)|*.hex".
    for (MemFileKind kind : style_.fileKinds) {
        const QString ext = extensionOfKind(kind);
        parts << ext + QStringLiteral(" files (*.") + ext + QStringLiteral(")|*.") + ext;
    }
    return parts.join(QLatin1Char('|'));
}

MemFileKind MemoryPanel::kindOf(int filterIndex) const {
    const auto& kinds = style_.fileKinds;
    // Filter indexes count from 1; an index out of range falls back to the first kind, or to Mem
    // when the style lists no kinds.
    if (filterIndex >= 1 && filterIndex <= static_cast<int>(kinds.size()))
        return kinds[static_cast<std::size_t>(filterIndex - 1)];
    return kinds.empty() ? MemFileKind::Mem : kinds.front();
}

QString MemoryPanel::extensionOf(int filterIndex) const {
    return extensionOfKind(kindOf(filterIndex));
}

// The filter entry of an extension; one the dialogs do not offer picks the
// .mem entry where there is one, else the first.
int MemoryPanel::indexOfExtension(const QString& ext) const {
    const auto& kinds = style_.fileKinds;
    // An exact extension match wins over the Mem fallback; e.g. "csv" picks Csv's entry even when
    // Mem is listed first.
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (extensionOfKind(kinds[i]) == ext) return static_cast<int>(i) + 1;
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i] == MemFileKind::Mem) return static_cast<int>(i) + 1;
    // With no kinds listed, 1 is still returned, and kindOf then answers Mem.
    return 1;
}

MemoryPanel::MemoryPanel(MemoryHost* host, const MemoryPanelStyle& style, QWidget* parent)
    : QWidget(parent), host_(host), style_(style), openExt_(style.openDefaultExt) {
    // The indexes follow the default extensions, so each dialog opens on the matching filter.
    openIndex_ = indexOfExtension(openExt_);
    saveExt_ = style_.saveDefaultExt;
    saveIndex_ = indexOfExtension(saveExt_);
    // The image is sized once from the style and owned by the panel as its QObject parent.
    image_ = new MemoryImage(static_cast<std::size_t>(style_.deviceSize), this);
    // This order is required: buildControls hides stgText and lays out both grids, so the grids
    // must exist first.
    buildMenus();
    buildGrids();
    buildControls();
    ui::onActivation(this, [this] { FormActivate(); });
    // Sees every key press in the application; keyAllowed narrows it to this panel's widgets, and
    // the destructor removes the filter.
    qApp->installEventFilter(this);
}

MemoryPanel::~MemoryPanel() {
    qApp->removeEventFilter(this);
    // A Go To dialog still owned by this panel is left with no owner once the panel goes.
    if (frmGoTo && frmGoTo->owner() == this) frmGoTo->setOwner(nullptr);
}

void MemoryPanel::buildMenus() {
    menus = new ui::PanelMenus(this);
    File1 = menus->addFileMenu(QStringLiteral("&File"));
    mnuOpen = File1->addAction(QStringLiteral("Open"), this, &MemoryPanel::mnuOpenClick);
    mnuSaveAs = File1->addAction(QStringLiteral("Save As..."), this, &MemoryPanel::mnuSaveAsClick);
    File1->addSeparator();
    mnuClose = File1->addAction(QStringLiteral("Close"), this, &MemoryPanel::mnuCloseClick);
    mnuCloseAll =
        File1->addAction(QStringLiteral("Close All"), this, &MemoryPanel::mnuCloseAllClick);
    File1->addSeparator();
    mnuExit = File1->addAction(QStringLiteral("E&xit"), this, &MemoryPanel::mnuExitClick);

    Edit1 = menus->addMenu(QStringLiteral("&Edit"));
    // Two-byte-address panels use the long menu wording, and only they can offer Go To, when the
    // style also asks for it.
    const bool two = style_.twoByteAddress;
    mnuCheckerboard = Edit1->addAction(two ? QStringLiteral("Fill with Checkerboard Pattern")
                                           : QStringLiteral("Checkerboard"),
                                       this, &MemoryPanel::CheckerboardClick);
    mnuInvCheckerboard =
        Edit1->addAction(two ? QStringLiteral("Fill with Inverted Checkerboard Pattern")
                             : QStringLiteral("Inverted Checkerboard"),
                         this, &MemoryPanel::InvCheckerboardClick);
    if (two && style_.goTo) {
        Edit1->addSeparator();
        mnuGoTo =
            Edit1->addAction(QStringLiteral("Go To Byte ..."), this, &MemoryPanel::mnuGoToClick);
    }
}

void MemoryPanel::buildGrids() {
    hexModel_ = new MemoryGridModel(image_, MemoryGridModel::Kind::Hex, this);
    // Both models read the same image, so an edit made through either grid repaints the other.
    textModel_ = new MemoryGridModel(image_, MemoryGridModel::Kind::Ascii, this);
    stgMemory = new MemoryGridView(this);
    stgMemory->setObjectName(QStringLiteral("stgMemory"));
    stgMemory->setGridModel(hexModel_);
    stgMemory->setToolTip(QStringLiteral("Enter a single two digit Hex number into each cell"));
    stgText = new MemoryGridView(this);
    stgText->setObjectName(QStringLiteral("stgText"));
    stgText->setGridModel(textModel_);
    stgText->setToolTip(QStringLiteral("Enter a single ASCII character into each cell"));
    stgText->horizontalHeader()->setDefaultSectionSize(18);

    // Hex edits mark the panel changed on each cellTextEdited; ASCII edits do so on asciiTyped.
    connect(stgMemory->hexDelegate(), &HexCellDelegate::cellTextEdited, this,
            [this] { changed_ = true; });
    // Whatever the user changes in the image is only in the panel until it is
    // saved or written, so every edit asks "Save changes?" at close.
    connect(stgText, &MemoryGridView::asciiTyped, this, [this] { changed_ = true; });
    // Both grids always show the same rows.
    connect(stgMemory->verticalScrollBar(), &QScrollBar::valueChanged, stgText->verticalScrollBar(),
            &QScrollBar::setValue);
    // setValue with an equal value emits nothing, so the two connections do not loop.
    connect(stgText->verticalScrollBar(), &QScrollBar::valueChanged, stgMemory->verticalScrollBar(),
            &QScrollBar::setValue);
    // Either grid's current cell updates the address label and can move the other grid; syncing_
    // stops the echo.
    connect(stgMemory->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { currentCellChanged(stgMemory, current); });
    connect(stgText->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { currentCellChanged(stgText, current); });
    // A click on the cell that is already current is a click all the same.
    for (MemoryGridView* view : {stgMemory, stgText})
        connect(view, &QAbstractItemView::pressed, this,
                [this, view](const QModelIndex& cell) { currentCellChanged(view, cell); });
    // Each grid's first cell is its current one from the start, as a grid's
    // is, so that a grid taking the focus (the panel opening, maximised or
    // laid out anew) is no click and leaves the label as the panel set it.
    // The ASCII cell is current without being selected: a highlight there
    // is one the user chose, not a second cell beside the hex grid's.
    placing_ = true;
    stgMemory->setCurrentAddress(0);
    stgText->selectionModel()->setCurrentIndex(textModel_->indexOf(0),
                                               QItemSelectionModel::NoUpdate);
    placing_ = false;
}

void MemoryPanel::buildControls() {
    lblDeviceSize = new QLabel(QString::number(style_.deviceSize), this);
    // Starts at 000, the address of the first cell that buildGrids makes current.
    lblWordAddress = new QLabel(QStringLiteral("000"), this);
    cmbAddress = new QComboBox(this);
    cmbAddress->setEditable(true);
    // Eight entries, A0 to AE in steps of 2; applyMemSettings relies on this order when it picks
    // an entry by position.
    for (const char* a : {"A0", "A2", "A4", "A6", "A8", "AA", "AC", "AE"})
        cmbAddress->addItem(QString::fromLatin1(a));
    // Two hex digits at most: one byte.
    cmbAddress->lineEdit()->setMaxLength(2);
    // Upper case comes when the editing ends.
    cmbAddress->setValidator(new widgets::KeyValidator(widgets::KeySet::Hex, false, cmbAddress));
    widgets::answerDropsByTake(cmbAddress->lineEdit());
    cmbAddress->setCurrentIndex(0);
    connect(cmbAddress->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { cmbAddress->setEditText(cmbAddress->currentText().toUpper()); });

    btnReadOne = new QPushButton(QStringLiteral("Read &Byte"), this);
    btnRead = new QPushButton(QStringLiteral("&Read All"), this);
    btnWriteOne = new QPushButton(QStringLiteral("Write B&yte"), this);
    btnWrite = new QPushButton(QStringLiteral("&Write All"), this);
    btnVerify = new QPushButton(QStringLiteral("Verify"), this);
    // Each transfer button runs its handler only while no transfer is under way.
    connectTransfer(btnReadOne, &MemoryPanel::btnReadOneClick);
    connectTransfer(btnRead, &MemoryPanel::btnReadClick);
    connectTransfer(btnWriteOne, &MemoryPanel::btnWriteOneClick);
    connectTransfer(btnWrite, &MemoryPanel::btnWriteClick);
    connectTransfer(btnVerify, &MemoryPanel::btnVerifyClick);

    btnFill = new QPushButton(QStringLiteral("Fill Buffer"), this);
    edtFillFrom = hexEdit(this, QStringLiteral("0000"), 4);
    edtFillTo = hexEdit(this, QString(), 4);
    edtFillWith = hexEdit(this, QStringLiteral("FF"), 2);
    connect(btnFill, &QPushButton::clicked, this, &MemoryPanel::btnFillClick);
    // Which fill edits are padded when editing ends depends on padFillRange; With is always
    // padded.
    for (QLineEdit* edit : fillPadded())
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { padFillEdit(edit); });

    btnCopy = new QPushButton(QStringLiteral("Copy Block"), this);
    edtCopyStart = hexEdit(this, QString(), 4);
    edtCopyEnd = hexEdit(this, QString(), 4);
    edtTargetStart = hexEdit(this, QString(), 4);
    connect(btnCopy, &QPushButton::clicked, this, &MemoryPanel::btnCopyClick);
    // A copy edit is shown again with the style's digit count once its text parses as hex; text
    // that does not parse stays as typed.
    for (QLineEdit* edit : {edtCopyStart, edtCopyEnd, edtTargetStart}) {
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { padCopyEdit(edit); });
    }

    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(new QLabel(QStringLiteral("Device Size:"), this));
    sizeRow->addWidget(lblDeviceSize);
    sizeRow->addStretch();
    auto* addressRow = new QHBoxLayout;
    auto* addressLabel = new QLabel(QStringLiteral("Slave Address"), this);
    addressRow->addWidget(addressLabel);
    addressRow->addWidget(cmbAddress);
    // The slave address controls stay in the layout but are hidden where the style has none.
    addressLabel->setVisible(style_.slaveAddress);
    cmbAddress->setVisible(style_.slaveAddress);
    settingsLayout = new QVBoxLayout;
    QLayout* wordRow = wordAddressRow(lblWordAddress);

    auto* fill = new QGridLayout;
    fill->addWidget(new QLabel(QStringLiteral("From"), this), 0, 0);
    fill->addWidget(edtFillFrom, 0, 1);
    fill->addWidget(new QLabel(QStringLiteral("To"), this), 1, 0);
    fill->addWidget(edtFillTo, 1, 1);
    fill->addWidget(new QLabel(QStringLiteral("With"), this), 2, 0);
    fill->addWidget(edtFillWith, 2, 1);
    fill->addWidget(btnFill, 3, 0, 1, 2);
    auto* copy = new QGridLayout;
    copy->addWidget(new QLabel(QStringLiteral("Start"), this), 0, 0);
    copy->addWidget(edtCopyStart, 0, 1);
    copy->addWidget(new QLabel(QStringLiteral("End"), this), 1, 0);
    copy->addWidget(edtCopyEnd, 1, 1);
    copy->addWidget(new QLabel(QStringLiteral("Target"), this), 2, 0);
    copy->addWidget(edtTargetStart, 2, 1);
    copy->addWidget(btnCopy, 3, 0, 1, 2);
    // Each widget of the copy grid is hidden, since a layout has no visibility of its own; the
    // flat layout then shows none of it.
    if (!style_.copyBlock)
        for (int i = 0; i < copy->count(); ++i)
            copy->itemAt(i)->widget()->setVisible(false);
    stgText->setVisible(style_.asciiGrid);

    // An empty navigation list keeps the flat layout.
    if (style_.navigation.empty())
        layOutFlat(sizeRow, addressRow, wordRow, fill, copy);
    else
        layOutNavigation(sizeRow, addressRow, wordRow, fill, copy);
}

void MemoryPanel::layOutFlat(QLayout* size, QLayout* address, QLayout* word, QLayout* fill,
                             QLayout* copy) {
    auto* controls = new QVBoxLayout;
    // The cast gives the list one element type, because settingsLayout is a QVBoxLayout; the
    // column runs size, address, settings, word address, buttons, fill, copy.
    for (QLayout* part : {size, address, static_cast<QLayout*>(settingsLayout), word})
        controls->addLayout(part);
    for (QPushButton* b : {btnReadOne, btnRead, btnWriteOne, btnWrite, btnVerify})
        controls->addWidget(b);
    controls->addLayout(fill);
    controls->addLayout(copy);
    controls->addStretch();

    // The grids are as wide as their cells; the room left goes to the right.
    for (MemoryGridView* view : {stgMemory, stgText})
        view->setFixedWidth(naturalWidth(view));
    auto* grids = new QHBoxLayout;
    grids->addWidget(stgMemory);
    grids->addWidget(stgText);
    grids->addLayout(controls);
    // The trailing stretch takes all extra width, so the grids and controls stay together at the
    // left.
    grids->addStretch();

    // Setting the layout on this panel makes it the parent of every widget placed above.
    auto* top = new QVBoxLayout(this);
    top->addLayout(grids);
}

void MemoryPanel::layOutNavigation(QLayout* size, QLayout* address, QLayout* word, QLayout* fill,
                                   QLayout* copy) {
    navBar = new NavigationBar(this);
    navBar->setObjectName(QStringLiteral("navBar"));
    // One page, its controls at the top; the page scrolls where the panel is
    // lower than the page.
    const auto page = [this](const QString& title) {
        // Each page is a scroll area whose content widget holds the returned column, so callers
        // only add layouts.
        auto* scroll = new SectionPage(navBar);
        auto* content = new QWidget(scroll);
        auto* column = new QVBoxLayout(content);
        scroll->setWidget(content);
        navBar->addItem(scroll, title);
        return column;
    };
    const auto group = [this](const QString& title, QLayout* inside) {
        // A group box takes the layout it is given, so fill and copy each end up in exactly one
        // place.
        auto* box = new QGroupBox(title, this);
        box->setLayout(inside);
        return box;
    };
    // Pages appear in the order the style lists them, and page 0 is opened afterwards.
    for (const MemoryPanelStyle::Section section : style_.navigation) {
        switch (section) {
        case MemoryPanelStyle::Section::DeviceSetup: {
            QVBoxLayout* column = page(QStringLiteral("Device Setup"));
            column->addLayout(size);
            column->addLayout(address);
            column->addLayout(settingsLayout);
            column->addStretch();
            break;
        }
        case MemoryPanelStyle::Section::Edit: {
            QVBoxLayout* column = page(QStringLiteral("Edit"));
            // The Edit page shows a second address label, which setWordAddressText keeps equal to
            // the first.
            lblWordAddress2 = new QLabel(lblWordAddress->text(), this);
            lblWordAddress2->setObjectName(QStringLiteral("lblWordAddress2"));
            column->addLayout(wordAddressRow(lblWordAddress2));
            column->addWidget(group(QStringLiteral("Fill Buffer"), fill));
            QGroupBox* copyBox = group(QStringLiteral("Copy Block"), copy);
            // The copy box is hidden as a whole; its widgets were already hidden in buildControls
            // when copyBlock is off.
            copyBox->setVisible(style_.copyBlock);
            column->addWidget(copyBox);
            column->addStretch();
            break;
        }
        case MemoryPanelStyle::Section::ReadWrite: {
            QVBoxLayout* column = page(QStringLiteral("Read and Write"));
            column->addLayout(word);
            for (QPushButton* b : {btnReadOne, btnRead, btnWriteOne, btnWrite, btnVerify})
                column->addWidget(b);
            column->addStretch();
            break;
        }
        }
    }
    navBar->setCurrentIndex(0);

    // Each grid at most as wide as its 16 cells; the hex grid gives way to
    // the ASCII grid only where the user moves the handle, down to two cells.
    // Without an ASCII grid the hex grid keeps its width.
    if (style_.asciiGrid) {
        // E.g. with cells 24 wide, the hex grid can shrink from its 16-cell width down to two
        // cells, 48 plus labels, scroll bar and frame.
        stgMemory->setMinimumWidth(gridWidth(stgMemory, 2));
        stgMemory->setMaximumWidth(naturalWidth(stgMemory));
    } else {
        // Without the ASCII grid the hex grid is fixed at its full width, so the splitter has
        // nothing to share.
        stgMemory->setFixedWidth(naturalWidth(stgMemory));
    }
    stgText->setMaximumWidth(naturalWidth(stgText));
    // A minimum of 0 lets share() give the ASCII grid any width up to its 16 cells.
    stgText->setMinimumWidth(0);
    auto* grids = new GridSplitter(stgMemory, stgText, this);
    grids->setObjectName(QStringLiteral("splGrids"));
    // The splitter never grows beyond both grids at full width plus the handle, so extra room goes
    // to the stretch at the right.
    grids->setMaximumWidth(naturalWidth(stgMemory) +
                           (style_.asciiGrid ? grids->handleWidth() + naturalWidth(stgText) : 0));

    // The bar keeps the width of its widest section; room beyond the grids
    // stays empty at the right.
    navBar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout;
    row->addWidget(navBar);
    // The splitter takes stretch 1 up to its maximum; the zero-stretch spacer after it takes the
    // rest.
    row->addWidget(grids, 1);
    row->addStretch(0);
    auto* top = new QVBoxLayout(this);
    top->addLayout(row);
}

void MemoryPanel::connectTransfer(QPushButton* button, void (MemoryPanel::*handler)()) {
    connect(button, &QPushButton::clicked, this, [this, handler] {
        // busy() is checked when the click arrives, so a click delivered while a transfer runs,
        // such as during a repaint, does nothing.
        if (!busy()) (this->*handler)();
    });
}

std::span<const uint8_t> MemoryPanel::committedImage() {
    // Commits an open hex cell edit first, so the bytes returned include what the user is still
    // typing.
    stgMemory->commitEdit();
    return image_->bytes();
}

std::size_t MemoryPanel::deviceSize() const {
    return image_->size();
}

void MemoryPanel::commitEdits() {
    // Commits the cell edit and pads every operation edit again, so the buttons read the texts as
    // they will be shown.
    stgMemory->commitEdit();
    for (QLineEdit* edit : fillPadded())
        padFillEdit(edit);
    for (QLineEdit* edit : {edtCopyStart, edtCopyEnd, edtTargetStart})
        padCopyEdit(edit);
}

void MemoryPanel::padFillEdit(QLineEdit* edit) {
    // E.g. With holding "7" becomes "07", and an empty one becomes FF, by the padding rule.
    showWhole(edit, qs(memfile::padHexCell(edit->text().toStdString())));
}

void MemoryPanel::padCopyEdit(QLineEdit* edit) {
    // E.g. "1f" is shown with at least copyEditDigits digits; text that is not hex stays as typed.
    if (const auto v = memfile::parseHex(edit->text().toStdString()))
        setHexText(edit, static_cast<uint32_t>(*v), style_.copyEditDigits);
}

void MemoryPanel::presetEdit(QLineEdit* edit, int length, const char* text) {
    // A null text keeps the current one and changes only the length; showWhole still raises the
    // new limit when the text is longer.
    const QString shown = text ? QString::fromLatin1(text) : edit->text();
    edit->setMaxLength(length);
    showWhole(edit, shown);
}

std::vector<QLineEdit*> MemoryPanel::fillPadded() const {
    if (style_.padFillRange) return {edtFillFrom, edtFillTo, edtFillWith};
    return {edtFillWith};
}

uint32_t MemoryPanel::wordAddress() const {
    // Reads the address back from the label; a label that does not parse gives 0.
    return memfile::parseHex(lblWordAddress->text().toStdString()).value_or(0);
}

void MemoryPanel::setWordAddressText(const QString& text) {
    lblWordAddress->setText(text);
    // The second label exists only in the navigation layout's Edit page.
    if (lblWordAddress2) lblWordAddress2->setText(text);
}

void MemoryPanel::currentCellChanged(MemoryGridView* from, const QModelIndex& current) {
    // syncing_ drops the echo from this method's own move of the other grid below.
    if (syncing_ || !current.isValid()) return;
    const std::size_t a = MemoryGridModel::address(current);
    // placing_ leaves the label alone while the panel moves the current cell itself; otherwise
    // address 0x123 shows as "123", or "0123" with two-byte addresses.
    if (!placing_)
        setWordAddressText(
            qs(memfile::hexText(static_cast<uint32_t>(a), style_.twoByteAddress ? 4 : 3)));
    // A hex click moves the ASCII grid only where the style asks; an ASCII click always moves the
    // hex grid.
    if (from == stgMemory && !style_.hexClickSelectsText) return;
    MemoryGridView* other = from == stgMemory ? stgText : stgMemory;
    syncing_ = true;
    // indexOf returns an invalid index for an address past the other model's end.
    other->setCurrentIndex(other->gridModel()->indexOf(a));
    syncing_ = false;
}

void MemoryPanel::goToByte(std::size_t address) {
    // placing_ keeps the label unchanged while the cell moves; the ASCII grid still follows where
    // hexClickSelectsText is set.
    placing_ = true;
    stgMemory->setCurrentAddress(address);
    placing_ = false;
    stgMemory->setFocus();
}

bool MemoryPanel::keyAllowed(QObject* watched, QEvent* event) const {
    auto* widget = qobject_cast<QWidget*>(watched);
    // Keys sent to objects that are not widgets, or to widgets outside this panel, pass untouched,
    // since the filter sees the whole application.
    if (!widget || (widget != this && !isAncestorOf(widget))) return true;
    // Any character may be typed into the ASCII grid.
    if (widget == stgText || stgText->isAncestorOf(widget)) return true;
    // eventFilter calls this only for KeyPress events, so the cast to QKeyEvent holds.
    return widgets::hexKeyAllowed(*static_cast<QKeyEvent*>(event));
}

bool MemoryPanel::eventFilter(QObject* watched, QEvent* event) {
    // Returning true swallows the key before the widget sees it.
    if (event->type() == QEvent::KeyPress && !keyAllowed(watched, event)) return true;
    return QWidget::eventFilter(watched, event);
}

void MemoryPanel::FormActivate() {
    host_->memoryResetWarning();
}

void MemoryPanel::showMessage(const QString& html) {
    ui::StatusBar* bar = host_->memoryStatusBar();
    bar->setItemText(MemoryHost::sbMessage, html);
    bar->refresh();
}

void MemoryPanel::clearMessageForFile() {
    // The style decides whether opening or saving clears the message directly, asks the host to
    // reset it, or leaves it.
    switch (style_.fileMessage) {
    case MemoryPanelStyle::FileMessage::Clear:
        host_->memoryStatusBar()->setItemText(MemoryHost::sbMessage, QString());
        break;
    case MemoryPanelStyle::FileMessage::ResetWarning:
        host_->memoryResetWarning();
        break;
    case MemoryPanelStyle::FileMessage::Keep:
        break;
    }
}

// ---- Files

void MemoryPanel::mnuOpenClick() {
    clearMessageForFile();
    ui::FileDialogSetup setup;
    setup.title = style_.openTitle;
    setup.filter = fileFilter();
    setup.defaultExt = openExt_;
    setup.filterIndex = openIndex_;
    setup.mustExist = true;
    setup.extFollowsFilter = true;
    const auto chosen = ui::openFile(this, setup);
    if (!chosen) return;
    // The chosen filter and its extension are remembered for the next Open.
    openIndex_ = chosen->filterIndex;
    openExt_ = extensionOf(openIndex_);
    // The kind comes from the filter chosen, not from the file's extension: a .hex file opened
    // under the bin filter is read as Bin.
    loadFile(chosen->fileName, kindOf(chosen->filterIndex));
}

bool MemoryPanel::loadFile(const QString& path, MemFileKind kind) {
    // A cell still being edited must not land on the loaded image afterwards.
    stgMemory->commitEdit();
    // The current image is passed in for formats that fill only part of it; the image itself is
    // replaced only after a good read.
    auto load = readImageFile(path, kind, memLayout(), image_->bytes());
    if (!load) {
        reportLoadError(load.error(), kind);
        return false;
    }
    // The warning only informs: the load still goes through.
    if (kind == MemFileKind::Mem && memLayout() == MemLayout::Large &&
        load.value().biggerThanDevice)
        ui::message(style_.tooLargeMessage, ui::Buttons::Ok, ui::Icon::Warning);
    image_->replace(std::move(load.value().image));
    // Only Mem files carry settings, such as the slave address.
    if (kind == MemFileKind::Mem) applyMemSettings(load.value().settings);
    // A freshly loaded image matches its file, so closing does not ask about saving.
    changed_ = false;
    fileName_ = path;
    // The title shows the absolute path, and fileName_ is offered by the next Save As.
    setWindowTitle(QFileInfo(path).absoluteFilePath());
    host_->memoryStatusBar()->refresh();
    return true;
}

QString MemoryPanel::hexErrorHtml(const QString& text) const {
    // The style picks between statusHtml in red and white text on a red background built by hand.
    if (!style_.hexErrorWhiteOnRed) return ui::statusHtml(QStringLiteral("clRed"), text);
    return QStringLiteral(R"(<P align="center"><BODY bgcolor="clRed"><FONT color="clWhite"> )") +
           text + QStringLiteral("</FONT>");
}

void MemoryPanel::reportLoadError(const memfile::Error& error, MemFileKind kind) {
    switch (error.kind) {
    case memfile::ErrorKind::InvalidHex:
        // Hex content errors go to the status bar, with the style's prefix on invalid files; the
        // other errors open a message box.
        showMessage(hexErrorHtml(style_.hexErrorPrefix + QStringLiteral("Invalid Hex File")));
        break;
    case memfile::ErrorKind::InvalidHexAddress:
        showMessage(hexErrorHtml(QStringLiteral("Invalid Hex File Address")));
        break;
    case memfile::ErrorKind::InvalidFile:
        ui::message(QStringLiteral("Invalid file: ") + qs(error.message), ui::Buttons::Ok,
                    ui::Icon::Error);
        break;
    case memfile::ErrorKind::Open:
        // Small-layout Mem files get a fixed message when opening fails; every other open failure
        // falls through and shows the error's own text, as I/O errors do.
        if (kind == MemFileKind::Mem && memLayout() == MemLayout::Small) {
            ui::message(QStringLiteral("Failed to open or create file"), ui::Buttons::Ok,
                        ui::Icon::Error);
            break;
        }
        [[fallthrough]];
    case memfile::ErrorKind::Io:
        ui::message(qs(error.message), ui::Buttons::Ok, ui::Icon::Error);
        break;
    }
}

void MemoryPanel::mnuSaveAsClick() {
    clearMessageForFile();
    ui::FileDialogSetup setup;
    setup.title = style_.saveTitle;
    setup.filter = fileFilter();
    setup.defaultExt = saveExt_;
    setup.filterIndex = saveIndex_;
    // Starts from the current file name, if any, and asks before replacing a file that exists.
    setup.fileName = fileName_;
    setup.mustExist = false;
    setup.askBeforeReplace = true;
    setup.extFollowsFilter = true;
    const auto chosen = ui::saveFile(this, setup);
    if (!chosen) return;
    saveIndex_ = chosen->filterIndex;
    saveExt_ = extensionOf(saveIndex_);
    stgMemory->setFocus();
    // As with Open, the kind follows the filter chosen in the dialog.
    saveToFile(chosen->fileName, kindOf(chosen->filterIndex));
}

bool MemoryPanel::saveToFile(const QString& path, MemFileKind kind) {
    // committedImage pulls in an open cell edit, so the file matches what is shown.
    const memfile::ByteView image = committedImage();
    const std::filesystem::path file = memfile::pathOf(path);
    std::optional<memfile::Error> error;
    switch (kind) {
    case MemFileKind::Bin:
        error = memfile::saveFile(file, image);
        break;
    case MemFileKind::Hex:
        error = memfile::saveHex(file, image);
        break;
    case MemFileKind::Csv:
        // Csv passes a writer that hands writeCsv's text to the sink.
        error = memfile::saveFile(
            file, [image](const memfile::TextSink& sink) { sink(memfile::writeCsv(image)); });
        break;
    case MemFileKind::Mem:
        // Mem files carry the slave address from memSettings, in the layout's own format.
        error = memfile::saveFile(file, memLayout() == MemLayout::Large
                                            ? memfile::writeMemLarge(image, memSettings())
                                            : memfile::writeMemSmall(image, memSettings()));
        break;
    }
    // On failure the panel stays as it was: changed_ and the title are untouched, so closing still
    // asks.
    if (error) {
        ui::message(qs(error->message), ui::Buttons::Ok, ui::Icon::Error);
        return false;
    }
    changed_ = false;
    fileName_ = path;
    setWindowTitle(QFileInfo(path).absoluteFilePath());
    return true;
}

memfile::MemSettings MemoryPanel::memSettings() const {
    memfile::MemSettings s;
    const auto address = memfile::parseHex(cmbAddress->currentText().toStdString());
    // Text that is not hex, or is larger than one byte, saves as A0; e.g. "1FF" gives A0 and "A6"
    // gives A6.
    s.slaveAddress = address && *address <= 0xFF ? static_cast<uint8_t>(*address) : 0xA0;
    return s;
}

void MemoryPanel::applyMemSettings(const memfile::MemSettings& settings) {
    if (memLayout() == MemLayout::Large) {
        const uint8_t a = settings.slaveAddress;
        // The large layout picks by position: A6 gives (0xA6 - 0xA0) / 2 = 3, the fourth entry; an
        // odd or out-of-range address leaves the combo as it is.
        if (a >= 0xA0 && a <= 0xAE && a % 2 == 0 && (a - 0xA0) / 2 < cmbAddress->count())
            cmbAddress->setCurrentIndex((a - 0xA0) / 2);
        return;
    }
    // The small layout looks the text up, so only an address already in the list is chosen.
    const int index = cmbAddress->findText(qs(memfile::hexByte(settings.slaveAddress)));
    if (index >= 0) cmbAddress->setCurrentIndex(index);
}

// ---- Closing

bool MemoryPanel::askToClose() {
    // A transfer running under a repaint must not lose its panel.
    if (busy()) return false;
    // Commits an open cell edit, so a save chosen below includes it.
    stgMemory->commitEdit();
    // A style without changedMark never asks.
    if (!changed_ || !style_.changedMark) return true;
    const ui::Answer answer =
        ui::message(QStringLiteral("Save changes?"), ui::Buttons::YesNoCancel, ui::Icon::Question);
    if (answer == ui::Answer::Cancel) return false;
    if (answer == ui::Answer::Yes) {
        mnuSaveAsClick();
        // The save dialog cancelled or the save failed: keep the panel, the
        // image is not anywhere else yet.
        if (changed_) return false;
    }
    return true;
}

void MemoryPanel::closeEvent(QCloseEvent* event) {
    // A transfer running under a repaint keeps its panel, asked or not.
    if (busy()) {
        event->ignore();
        return;
    }
    if (!settledToClose(event)) return;
    event->accept();
    // Once the close is accepted, the host's warning is reset, and the menus are disabled when at
    // most one subwindow is listed.
    host_->memoryResetWarning();
    if (QMdiArea* area = host_->memoryMdiArea(); area && area->subWindowList().size() <= 1)
        host_->memoryDisableMenus();
}

bool MemoryPanel::closeFromMenu() {
    // Inside an MDI subwindow the subwindow is closed; otherwise the panel closes itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub->close();
    return close();
}

void MemoryPanel::mnuCloseClick() {
    closeFromMenu();
}

void MemoryPanel::mnuCloseAllClick() {
    QMdiArea* area = host_->memoryMdiArea();
    // Without an MDI area, only this panel is closed, and its result stands in for all.
    const bool all = area ? ui::closeAll(area) : closeFromMenu();
    // The message is set whether or not every close went through.
    if (style_.closeAllMessage.isEmpty())
        host_->memoryResetWarning();
    else
        showMessage(style_.closeAllMessage);
    // The menus are disabled only when every window closed.
    if (all) host_->memoryDisableMenus();
}

void MemoryPanel::mnuExitClick() {
    // A Cancel on any question keeps the program and every window as they were.
    QMdiArea* area = host_->memoryMdiArea();
    if (area ? ui::closeAllOrNone(area) : closeFromMenu()) host_->memoryExit();
}

// ---- Buffer operations

bool MemoryPanel::numberOf(QLineEdit* edit, uint32_t& value) {
    // value is set only on success; the message quotes the text as typed, e.g. 'G1'.
    const auto v = memfile::parseHex(edit->text().toStdString());
    if (!v) {
        ui::message(QStringLiteral("'") + edit->text() +
                        QStringLiteral("' is not a valid hexadecimal number."),
                    ui::Buttons::Ok, ui::Icon::Error);
        return false;
    }
    value = *v;
    return true;
}

void MemoryPanel::applyEdit(std::vector<uint8_t> bytes) {
    const memfile::ByteView now = image_->bytes();
    // An operation that leaves every byte as it was neither signals nor marks the panel changed.
    if (std::equal(bytes.begin(), bytes.end(), now.begin(), now.end())) return;
    image_->replace(std::move(bytes));
    // The edited image exists only in the panel until it is saved or written.
    changed_ = true;
}

void MemoryPanel::btnFillClick() {
    commitEdits();
    uint32_t from = 0, to = 0, value = 0;
    // Short-circuit: the first edit that fails shows its message, and the rest are not checked.
    if (!numberOf(edtFillFrom, from) || !numberOf(edtFillTo, to) || !numberOf(edtFillWith, value))
        return;
    std::vector<uint8_t> bytes(image_->bytes().begin(), image_->bytes().end());
    // Works on a copy, so a warning leaves the image untouched.
    const memfile::FillOutcome outcome = memfile::fillRange(
        bytes, from, to, static_cast<uint8_t>(value), lblDeviceSize->text().toStdString());
    if (!outcome.warning.empty()) {
        ui::message(qs(outcome.warning), ui::Buttons::Ok, ui::Icon::Warning);
        // Where fillRange offers a corrected To, it is shown with three digits so the user can try
        // again.
        if (outcome.fixedTo) setHexText(edtFillTo, *outcome.fixedTo, 3);
        return;
    }
    applyEdit(std::move(bytes));
}

void MemoryPanel::btnCopyClick() {
    commitEdits();
    uint32_t start = 0, end = 0, target = 0;
    if (!numberOf(edtCopyStart, start) || !numberOf(edtCopyEnd, end) ||
        !numberOf(edtTargetStart, target))
        return;
    std::vector<uint8_t> bytes(image_->bytes().begin(), image_->bytes().end());
    // A non-empty warning means the copy was refused; the working copy is dropped and the image
    // stays as it was.
    const std::string warning = memfile::copyBlock(bytes, start, end, target);
    if (!warning.empty()) {
        ui::message(qs(warning), ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    applyEdit(std::move(bytes));
}

void MemoryPanel::CheckerboardClick() {
    commitEdits();
    std::vector<uint8_t> bytes(image_->bytes().begin(), image_->bytes().end());
    // false gives the plain pattern; true gives the inverted one.
    memfile::checkerboard(bytes, false);
    applyEdit(std::move(bytes));
}

void MemoryPanel::InvCheckerboardClick() {
    commitEdits();
    std::vector<uint8_t> bytes(image_->bytes().begin(), image_->bytes().end());
    memfile::checkerboard(bytes, true);
    applyEdit(std::move(bytes));
}

void MemoryPanel::mnuGoToClick() {
    showGoTo(this);
}

// ---- Transfers

uint8_t MemoryPanel::compareBlock(std::size_t start, std::span<const uint8_t> read) {
    std::string message;
    // A non-zero result is a status code for the host; the message is shown here, and the caller
    // still gets the code.
    const uint8_t result =
        memfile::compareBlock(image_->bytes(), start, read, &message, style_.verifyExpectedLabel);
    if (result != 0) ui::message(qs(message), ui::Buttons::Ok, ui::Icon::Error);
    return result;
}

void MemoryPanel::showVerifyResult(uint8_t result) {
    // Zero, a match, is reported as kVerifySuccess; any other code is passed on as it is.
    host_->memoryErrorMessage(result == 0 ? memfile::kVerifySuccess : result);
}

void MemoryPanel::progressStart() {
    // Any bar still held is destroyed as the new one replaces it.
    progress_ = startProgress();
}

void MemoryPanel::progressPosition(int percent) {
    // Positions that arrive without a bar are dropped.
    if (progress_) progress_->position(percent);
}

void MemoryPanel::progressEnd(uint8_t status) {
    if (progress_) {
        // The bar gets the status and is then released, so the next transfer starts a new one.
        progress_->end(status);
        progress_.reset();
        return;
    }
    // Ends that follow no bar set the widths and the status all the same.
    ui::StatusBar* bar = host_->memoryStatusBar();
    // The message item takes the style's width again, and the progress item gets none.
    bar->setItemWidth(MemoryHost::sbMessage, style_.progressWidth);
    bar->setItemWidth(MemoryHost::sbProgress, 0);
    host_->memoryErrorMessage(status);
    bar->refresh();
}

std::unique_ptr<TransferProgress> MemoryPanel::startProgress() {
    // The bar works on the host's status bar with the style's width.
    return std::make_unique<TransferProgress>(*host_, style_.progressWidth);
}

MemoryPanel::TransferGuard::TransferGuard(MemoryPanel& panel) : panel_(&panel) {
    // Only the first of nested guards commits the cell edit and disables the hex grid, and only in
    // two-byte-address panels; busy_ counts the depth.
    if (panel.busy_++ == 0 && panel.style_.twoByteAddress) {
        panel.stgMemory->commitEdit();
        panel.stgMemory->setEnabled(false);
    }
}

MemoryPanel::TransferGuard::~TransferGuard() {
    if (!panel_) return;
    // Only the last guard to end enables the grid again; a guard whose panel_ is null leaves the
    // count alone.
    if (--panel_->busy_ == 0 && panel_->style_.twoByteAddress) panel_->stgMemory->setEnabled(true);
}
