#pragma once
// A check box whose caption is a line of HTML (a FONT colour around the text),
// kept verbatim as its observable caption and drawn as the plain text in that
// colour. Only a user's click raises `clicked`, as with any QCheckBox.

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

  private:
    QString caption_;
};

} // namespace widgets
