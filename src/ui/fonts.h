#pragma once

namespace plotwright::ui {

// The embedded faces' own family names: Roboto and Material Icons renamed at build time, so that
// the system's copies of the same fonts are never matched in their place.
inline constexpr const char* textFamily = "Plotwright Roboto";
inline constexpr const char* iconFamily = "Plotwright Material Icons";

// Registers the embedded Roboto faces and the Material Icons font once per process, and makes
// Roboto the application's default font.
void loadFonts();

}  // namespace plotwright::ui
