#pragma once
// The main window's status bar: a row of items, each a fixed width in pixels (0
// hides it), showing one line of HTML or the progress of a long transfer. A
// text wider than its item widens the item rather than break onto a second
// line the bar has no room for.

#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <QString>

#include <vector>

namespace ui {

class StatusBar : public QStatusBar {
    Q_OBJECT
  public:
    enum class ItemStyle { Text, Progress };

    explicit StatusBar(QWidget* parent = nullptr);

    // Appends an item and returns its index.
    int addItem(int width, ItemStyle style = ItemStyle::Text, const QString& html = {});
    int itemCount() const { return static_cast<int>(items_.size()); }

    // Out-of-range indexes are ignored by setters and read as empty or 0.
    void setItemText(int index, const QString& html);
    QString itemText(int index) const; // exactly as set
    void setItemWidth(int index, int width);
    int itemWidth(int index) const;
    void setItemStyle(int index, ItemStyle style);
    ItemStyle itemStyle(int index) const;

    // Where an item is drawn; empty when hidden or out of range.
    QRect itemRect(int index) const;
    // Where its text is laid out: the item less its margins.
    QRect itemTextRect(int index) const;
    // The item under a point, or -1.
    int itemAt(const QPoint& pos) const;

    // The progress item shows position / maximum as a whole percentage.
    void setProgressMax(int maximum);
    int progressMax() const { return progressMax_; }
    void setProgressPosition(int position);
    int progressPosition() const { return progressPosition_; }
    int progressPercent() const;

    // The tool tip; lines may be joined by CR LF. hint() returns it verbatim.
    void setHint(const QString& hint);
    QString hint() const { return hint_; }

    // Shown on a right click; not owned. Its aboutToShow comes first, so the owner
    // can set its check marks there.
    void setPopupMenu(QMenu* menu);
    QMenu* popupMenu() const { return popupMenu_; }

    // Paints now: a long transfer keeps the event loop busy, so a queued update
    // would not show until it ends.
    void refresh();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    void panelDblClick(int index);

  protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    struct Item {
        int width = 0;
        ItemStyle style = ItemStyle::Text;
        QString html;
        int textWidth = 0; // of the text on one line, margins included
    };

    bool valid(int index) const { return index >= 0 && index < itemCount(); }
    int shownWidth(const Item& item) const;
    int oneLineWidth(const QString& html) const;
    void measureTexts();
    void paintText(QPainter& painter, const QRect& rect, const QString& html) const;
    void paintProgress(QPainter& painter, const QRect& rect) const;

    std::vector<Item> items_;
    int progressMax_ = 100;
    int progressPosition_ = 0;
    QString hint_;
    QPointer<QMenu> popupMenu_;
};

// Background of the bar, a light slate on which the status colours read well.
QColor statusBarBackground();

} // namespace ui
