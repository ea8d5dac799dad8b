#pragma once
// A captioned group of radio buttons whose item texts are HTML (bold parts,
// line breaks), laid out in columns. The items keep their HTML verbatim as the
// observable text; a click on an item's text selects it as a click on its
// button would.

#include <QGroupBox>
#include <QStringList>

#include <vector>

class QLabel;
class QRadioButton;

namespace widgets {

class HtmlRadioGroup : public QGroupBox {
    Q_OBJECT
  public:
    HtmlRadioGroup(const QString& caption, const QStringList& items, int columns = 1,
                   QWidget* parent = nullptr);

    QStringList items() const { return items_; }
    // -1 when none is selected. Setting an index out of range selects none.
    int itemIndex() const;
    void setItemIndex(int index);
    QRadioButton* button(int index) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QStringList items_;
    std::vector<QRadioButton*> buttons_;
    std::vector<QLabel*> labels_;
};

} // namespace widgets
