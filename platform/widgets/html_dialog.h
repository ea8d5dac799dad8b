#pragma once
// The help dialog of the panels: a caption and lines of simple HTML (<BR>,
// <B>) shown in a read-only text, with an OK button, centred on the screen.
// The owner clears it, sets the caption, adds the lines and runs it modally
// through the UI seam.

#include <QDialog>
#include <QStringList>

class QTextBrowser;

namespace widgets {

class HtmlDialog : public QDialog {
    Q_OBJECT
  public:
    explicit HtmlDialog(QWidget* parent = nullptr);

    void clear();
    void addLine(const QString& line);
    // The lines as added, one after the other.
    QString html() const { return lines_.join(QString()); }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QTextBrowser* text_;
    QStringList lines_;
};

} // namespace widgets
