#pragma once
// Opens a document or address with the desktop's program for it (browser, mail
// program, PDF viewer). Tests put a recorder in its place.

#include <QUrl>

#include <functional>

namespace ui {

bool openUrl(const QUrl& url);
// nullptr puts the desktop back.
void setUrlOpener(std::function<bool(const QUrl&)> opener);

} // namespace ui
