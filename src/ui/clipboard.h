#pragma once

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

namespace plotwright::ui {

// Puts plain text on the system clipboard; false where there is none (no application object).
inline bool copyToClipboard(const QString& text) {
    auto* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        return false;
    }
    clipboard->setText(text);
    return true;
}

}  // namespace plotwright::ui
