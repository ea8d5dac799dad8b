#pragma once
// An event binding that a handler can take off and put back, as a button's
// handler does with its own click while it runs: a click that arrives in the
// meantime (from a nested event loop) is not acted on.

#include <QMetaObject>
#include <QObject>

#include <functional>

namespace widgets {

class Binding {
  public:
    Binding() = default;
    // Binds at once.
    template <typename Sender, typename Signal, typename Handler>
    Binding(Sender* sender, Signal signal, QObject* context, Handler handler)
        : make_([=] { return QObject::connect(sender, signal, context, handler); }) {
        attach();
    }
    Binding(Binding&&) = default;
    Binding& operator=(Binding&& other) noexcept;
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;
    ~Binding();

    void attach();
    void detach();
    bool attached() const { return static_cast<bool>(connection_); }

  private:
    std::function<QMetaObject::Connection()> make_;
    QMetaObject::Connection connection_;
};

// Takes the binding off for a scope and always puts it back at the end, also
// when the scope is left early.
class Detached {
  public:
    explicit Detached(Binding& binding) : binding_(binding) { binding_.detach(); }
    ~Detached() { binding_.attach(); }
    Detached(const Detached&) = delete;
    Detached& operator=(const Detached&) = delete;

  private:
    Binding& binding_;
};

} // namespace widgets
