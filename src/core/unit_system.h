#pragma once

namespace plotwright::core {

// How quantities are shown and typed. Computation goes through SI either way; US customary is
// the default and leaves every shown and recorded text as it always was.
enum class UnitSystem { usCustomary, metric };

}  // namespace plotwright::core
