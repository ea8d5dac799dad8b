#pragma once
// A check box whose caption is a line of HTML (a FONT colour around the text),
// kept verbatim as its observable caption and drawn as the plain text in that
// colour, dimmed while the box is disabled. Only a user's click raises
// `clicked`, as with any QCheckBox.

#include <QCheckBox>

namespace widgets {

class HtmlCheckBox : public QCheckBox {
    Q_OBJECT
  public:
    explicit HtmlCheckBox(QWidget* parent = nullptr);

    void setCaption(const QString& html);
    QString caption() const { return caption_; }
    // Checked state and caption together; no click.
    void show(bool checked, const QString& html);
    // A read-only box shows a state the program sets; no click or key
    // changes it, and it takes no focus.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return readOnly_; }

  protected:
    bool hitButton(const QPoint& pos) const override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QString caption_;
    bool readOnly_ = false;
};

} // namespace widgets
