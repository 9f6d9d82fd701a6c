#pragma once

namespace plotwright::ui {

// Registers the embedded Roboto faces and the Material Icons font once per process.
void loadFonts();

}  // namespace plotwright::ui
