#pragma once

class QQmlEngine;

namespace plotwright::ui {

// The program works offline: every request the engine would send through its network access
// (an image or a document named by a URL, XMLHttpRequest) fails at once, without a connection.
void keepOffline(QQmlEngine& engine);

}  // namespace plotwright::ui
