/*
 * Keeps a recipe for a connection so it can be made again after a disconnect; attach makes it only
 * when no connection is live, and detach breaks it.
 */
#include "platform/widgets/binding.h"

#include <utility>

namespace widgets {

Binding& Binding::operator=(Binding&& other) noexcept {
    if (this != &other) {
        detach();
        make_ = std::move(other.make_);
        connection_ = std::exchange(other.connection_, {});
    }
    return *this;
}

Binding::~Binding() {
    detach();
}

void Binding::attach() {
    if (!make_ || attached()) return;
    connection_ = make_();
}

void Binding::detach() {
    if (!attached()) return;
    QObject::disconnect(connection_);
    connection_ = {};
}

} // namespace widgets
