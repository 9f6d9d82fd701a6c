/*
 * Flips the sign of a number by editing its text alone, so the digits are neither parsed nor
 * reformatted.
 */
#include "ui/sign_button.h"

#include "core/number_text.h"

namespace plotwright::ui {

std::string signChangedText(std::string_view text) {
    const std::string_view trimmed = core::trimWhiteSpace(text);
    if (!trimmed.empty() && trimmed.front() == '-') {
        return std::string(trimmed.substr(1));
    }
    // Empty text also gets here and becomes a lone "-"; "+5" becomes "-5".
    const std::string_view unsigned_ =
        !trimmed.empty() && trimmed.front() == '+' ? trimmed.substr(1) : trimmed;
    return "-" + std::string(unsigned_);
}

QString SignChange::apply(const QString& text) const {
    return QString::fromStdString(signChangedText(text.toStdString()));
}

}  // namespace plotwright::ui
