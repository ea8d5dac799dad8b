#pragma once
// Text dragged from another field or program onto a widget and dropped there,
// as the window system delivers it: the drag enters, moves, then drops.

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

// What the target answered the source.
struct DropAnswer {
    bool accepted;
    Qt::DropAction action;
};

// The source offers `actions`; the modifiers choose the one it proposes
// (Shift a move, Ctrl a copy). The target must take the drag's entry, to get
// the moves and the drop; checks that the drag over it showed the answer the
// drop then got, and returns that answer.
inline DropAnswer dragAndDrop(QWidget* target, QPoint at, const QString& text,
                              Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction,
                              Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(target, &move);
    QDropEvent dropped(at, actions, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(target, &dropped);
    const DropAnswer answer{dropped.isAccepted(), dropped.dropAction()};
    EXPECT_EQ(move.isAccepted(), answer.accepted);
    EXPECT_EQ(move.dropAction(), answer.action);
    return answer;
}
