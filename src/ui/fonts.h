#pragma once

namespace plotwright::ui {

// Registers the embedded Roboto faces and the Material Icons font once per process, and makes
// Roboto the application's default font.
void loadFonts();

}  // namespace plotwright::ui
