#pragma once

// Small helpers for tests that drive the running application's item tree.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QString>

namespace plotwright::ui::testing {

// Lets animations, deferred loading and queued work run for a while.
inline void settle(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

// The first item named `name` at or below root, depth first; null when there is none.
inline QQuickItem* findItem(QQuickItem* root, const QString& name) {
    if (root == nullptr || root->objectName() == name) {
        return root;
    }
    const auto children = root->childItems();
    for (QQuickItem* child : children) {
        if (QQuickItem* found = findItem(child, name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace plotwright::ui::testing
