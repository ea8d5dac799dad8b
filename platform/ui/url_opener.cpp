/*
 * Sends openUrl through a replaceable function kept in a static and falls back to the desktop's
 * handler while none is set.
 */
#include "platform/ui/url_opener.h"

#include <QDesktopServices>

namespace ui {
namespace {
std::function<bool(const QUrl&)>& opener() {
    static std::function<bool(const QUrl&)> o;
    return o;
}
} // namespace

bool openUrl(const QUrl& url) {
    if (opener()) return opener()(url);
    return QDesktopServices::openUrl(url);
}

void setUrlOpener(std::function<bool(const QUrl&)> o) {
    opener() = std::move(o);
}

} // namespace ui
