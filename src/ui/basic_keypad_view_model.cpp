/*
 * Runs the basic keypad: it holds the expression being typed, the line last evaluated, an error
 * text and a tape of results. Button labels and keyboard input arrive through press, while pasted,
 * recalled and restored texts arrive through insert; both limit the length in characters.
 * Evaluating puts the result in place of the expression and sets showingResult_, which then
 * decides whether the next input continues from the result or starts afresh. A result goes to the
 * tape first and then, if a controller is attached, to the history.
 */
#include "ui/basic_keypad_view_model.h"

#include <QKeyEvent>
#include <array>
#include <cstddef>
#include <regex>
#include <string_view>
#include <utility>

#include "calculators/keypad_expression.h"
#include "calculators/keypad_paste.h"
#include "calculators/keypad_text.h"
#include "core/errors.h"
#include "storage/recorded_calculation.h"
#include "ui/clipboard.h"
#include "ui/screen_errors.h"

namespace plotwright::ui {

namespace {

// Characters, not bytes: keys only append ASCII, but a label the table does not know is appended
// as it stands and must still count once per character.
bool isContinuationByte(char c) {
    // In UTF-8 the bytes after the first of a character have the top bits 10. "π" takes two bytes,
    // the second of which matches here, so it counts as one character.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) {
        count += isContinuationByte(c) ? 0 : 1;
    }
    return count;
}

// Removes the trailing continuation bytes and then the lead byte, so half a character is never
// left behind. It works by character, not by token: "sin(" becomes "sin".
void dropLastCharacter(std::string& text) {
    while (!text.empty() && isContinuationByte(text.back())) {
        text.pop_back();
    }
    if (!text.empty()) {
        text.pop_back();
    }
}

bool endsWith(std::string_view text, std::string_view ending) {
    return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

bool isOneOf(char c, std::string_view set) {
    return set.find(c) != std::string_view::npos;
}

// Operators that continue from a shown result instead of starting a new expression.
bool continuesResult(std::string_view token) {
    // After a result of 12, "+" gives "12+", while "7" or "sin(" replaces the 12. Tokens are
    // compared, not labels, so "×" must have passed through tokenFor first.
    return token == "+" || token == "-" || token == "*" || token == "/" || token == "^" ||
           token == "%";
}

}  // namespace

namespace {

constexpr const char* sessionPage = "basic";

}  // namespace

BasicKeypadViewModel::BasicKeypadViewModel(QObject* parent) : ScopedViewModel(parent) {}

void BasicKeypadViewModel::setActive(bool active) {
    if (active_ == active) {
        return;
    }
    active_ = active;
    emit activeChanged();
}

QString BasicKeypadViewModel::displayText() const {
    // The zero is only shown. The expression stays empty, so typing 5 gives "5" and not "05", and
    // copyResult has nothing to copy.
    if (expression_.empty()) {
        return QStringLiteral("0");
    }
    return QString::fromStdString(calculators::KeypadText::pretty(expression_));
}

void BasicKeypadViewModel::setScientific(bool scientific) {
    if (scientific_ == scientific) {
        return;
    }
    scientific_ = scientific;
    emit scientificChanged();
}

QString BasicKeypadViewModel::scientificToggleText() const {
    return scientific_ ? QStringLiteral("Hide scientific mode")
                       : QStringLiteral("Expand scientific mode");
}

bool BasicKeypadViewModel::historyUnavailable() const {
    return controller() == nullptr || !controller()->ready();
}

QString BasicKeypadViewModel::statusMessage() const {
    return controller() != nullptr ? controller()->statusMessage() : QString();
}

void BasicKeypadViewModel::controllerAttached() {
    watch(&LocalDataModel::statusChanged, [this] { emit storageChanged(); });
    // Sent once at attachment as well, because the status may have been set before anyone was
    // watching.
    emit storageChanged();
}

void BasicKeypadViewModel::writeSession(storage::SessionRecord& record) const {
    storage::PageSession page;
    // The tape, the previous line and showingResult_ are not written, so a result on display comes
    // back as an ordinary expression that further digits extend.
    page.fields = {{"expression", expression_}, {"scientific", scientific_ ? "true" : "false"}};
    record.setPage(sessionPage, std::move(page));
}

void BasicKeypadViewModel::readSession(const storage::SessionRecord& record) {
    const auto* page = record.page(sessionPage);
    if (page == nullptr) {
        return;
    }
    if (const auto scientific = page->field("scientific")) {
        setScientific(*scientific == "true");
    }
    // Through paste, so a stored text the keys could not have typed is not taken.
    if (const auto expression = page->field("expression")) {
        // Clears first, because paste would otherwise append the stored text to whatever is
        // already there.
        press(QStringLiteral("AC"));
        paste(QString::fromStdString(*expression));
    }
}

std::string BasicKeypadViewModel::tokenFor(const std::string& label) {
    static const std::array<std::pair<std::string_view, std::string_view>, 13> tokens{{
        {"×", "*"},
        {"÷", "/"},
        {"−", "-"},
        {"π", "pi"},
        {"√", "sqrt("},
        {"sin", "sin("},
        {"cos", "cos("},
        {"tan", "tan("},
        {"log", "log("},
        {"ln", "ln("},
        {"abs", "abs("},
        {"xʸ", "^"},
        {"a/b", "/"},
    }};
    for (const auto& [key, token] : tokens) {
        if (label == key) {
            return std::string(token);
        }
    }
    // Digits, brackets, the point and plain ASCII operators are their own tokens.
    return label;
}

// Changes the sign of the last number: "2+5" becomes "2+-5" and back again. The pattern takes in
// an exponent, so "1e-5" becomes "-1e-5" and its inner minus is not mistaken for a sign.
std::string BasicKeypadViewModel::toggledSign(const std::string& expression) {
    // The longest ending that is a complete number: the leftmost match anchored at the end.
    static const std::regex number(R"((?:\d+(?:\.\d*)?|\.\d+)(?:[eE][+-]?\d+)?$)");
    std::smatch match;
    if (std::regex_search(expression, match, number)) {
        const std::string before = match.prefix().str();
        const std::string digits = match.str(0);
        // A minus is a sign only at the start or after an operator or "("; otherwise it is a
        // subtraction and stays. "2-5" therefore becomes "2--5", not "25".
        if (endsWith(before, "-") &&
            (before.size() == 1 || isOneOf(before[before.size() - 2], "+-*/^("))) {
            return before.substr(0, before.size() - 1) + digits;
        }
        return before + "-" + digits;
    }
    // No number has been typed yet, so the sign is set in advance: "2*" becomes "2*-".
    if (expression.empty() || isOneOf(expression.back(), "+*/^(")) {
        return expression + "-";
    }
    if (expression == "-") {
        return std::string();
    }
    if (endsWith(expression, ")") || endsWith(expression, "%") || endsWith(expression, "pi")) {
        // There is no single number to negate at the end, so the whole expression is wrapped:
        // "2*(3+4)" becomes "-(2*(3+4))".
        return "-(" + expression + ")";
    }
    return expression;
}

void BasicKeypadViewModel::press(const QString& label) {
    const std::string key = label.toStdString();
    // Reset before the key is handled, so that an error set by evaluate lasts until the next key.
    // evaluate sends no signal itself and relies on the one at the end of this method.
    error_.reset();
    if (key == "AC") {
        expression_.clear();
        previousLine_.clear();
        showingResult_ = false;
    } else if (key == "⌫") {
        dropLastCharacter(expression_);
        showingResult_ = false;
    } else if (key == "=") {
        evaluate();
    } else if (key == "±") {
        // "±" may take a full expression a few characters past the limit, but only from within
        // it: after ")" it wraps the whole expression, and repeated presses would grow it
        // without end.
        std::string toggled = toggledSign(expression_);
        const std::size_t length = characterCount(expression_);
        // Beyond the limit a toggle still goes through if it does not lengthen the text, so a sign
        // can be taken off again.
        if (length <= static_cast<std::size_t>(maxLength) || characterCount(toggled) <= length) {
            expression_ = std::move(toggled);
        }
        showingResult_ = false;
    } else {
        const std::string token = tokenFor(key);
        if (showingResult_ && !continuesResult(token)) {
            expression_.clear();
        }
        showingResult_ = false;
        // A token that does not fit is dropped whole, so "sqrt(" is never cut in the middle.
        if (characterCount(expression_) + characterCount(token) <=
            static_cast<std::size_t>(maxLength)) {
            expression_ += token;
        }
    }
    emit keypadChanged();
}

bool BasicKeypadViewModel::copyResult() const {
    // Copies the expression as it is held, not the prettified form on display.
    return !expression_.empty() && copyToClipboard(QString::fromStdString(expression_));
}

void BasicKeypadViewModel::refuse(std::string message) {
    error_ = std::move(message);
    emit keypadChanged();
}

bool BasicKeypadViewModel::insert(const std::string& text, bool asOperand) {
    // Only the first character decides: on a result of 12, a pasted "+5" gives "12+5", while "7"
    // replaces the result. An operand from the tape always replaces a shown result.
    const bool continues = showingResult_ && !asOperand && continuesResult(text.substr(0, 1));
    const std::string base = showingResult_ && !continues ? std::string() : expression_;
    std::string next = asOperand ? calculators::KeypadPaste::withOperand(base, text) : base + text;
    // Tested on the finished text before any member changes, so a refusal leaves the expression as
    // it was.
    if (characterCount(next) > static_cast<std::size_t>(maxLength)) {
        refuse("Too long: an expression holds at most 256 characters");
        return false;
    }
    error_.reset();
    expression_ = std::move(next);
    showingResult_ = false;
    emit keypadChanged();
    return true;
}

bool BasicKeypadViewModel::paste(const QString& text) {
    if (text.trimmed().isEmpty()) {
        refuse("Nothing to paste");
        return false;
    }
    const auto cleaned = calculators::KeypadPaste::clean(text.toStdString());
    if (!cleaned) {
        refuse("Cannot paste: not a number or expression");
        return false;
    }
    return insert(*cleaned, false);
}

bool BasicKeypadViewModel::recall(int row, bool expression) {
    const KeypadTapeModel::Line* line = tape_.line(row);
    if (line == nullptr) {
        return false;
    }
    // The text is passed by reference into the tape's line, which is fine because insert does not
    // alter the tape.
    return insert(expression ? line->expression : line->result, true);
}

bool BasicKeypadViewModel::reuse(const QString& expression) {
    // Clears first so that the text stands alone; the earlier expression is gone even if paste
    // then refuses.
    press(QStringLiteral("AC"));
    return paste(expression);
}

bool BasicKeypadViewModel::pasteFromClipboard() {
    const auto* clipboard = QGuiApplication::clipboard();
    return clipboard != nullptr && paste(clipboard->text());
}

void BasicKeypadViewModel::evaluate() {
    // Pressing "=" again on a shown result does nothing, so the tape and history gain no repeated
    // entries.
    if (expression_.empty() || showingResult_) {
        return;
    }
    double value = 0;
    try {
        // On failure the expression is left alone, so the user can correct it. The two core error
        // types carry messages fit to show; others go to the log and are replaced by a general
        // text.
        value = calculators::KeypadExpression::evaluate(expression_);
    } catch (const core::FormatError& failure) {
        error_ = failure.message();
        return;
    } catch (const core::ArgumentError& failure) {
        error_ = failure.message();
        return;
    } catch (const std::exception& failure) {
        qCWarning(screensLog, "Evaluating a keypad expression failed: %s", failure.what());
        error_ = "Invalid calculation";
        return;
    }
    const std::string result = calculators::KeypadText::format(value);
    // Taken before expression_ is overwritten with the result. The tape keeps the plain expression
    // so that recall can insert it, while the previous line and the history use the prettified
    // one.
    const std::string shown = calculators::KeypadText::pretty(expression_);
    tape_.prepend({expression_, result});
    previousLine_ = shown + " =";
    expression_ = result;
    showingResult_ = true;
    if (controller() != nullptr) {
        // The controller drops the entry itself while local storage is not ready; the result
        // stands even if recording fails (the log says why).
        loggingFailures("Recording a keypad result", [&] {
            controller()->controller().record(storage::keypadRecord(shown, result));
        });
    }
}

bool BasicKeypadViewModel::handleKey(int key, int modifiers, const QString& text) {
    // Combinations with Ctrl, Alt or Meta are left to others by returning false. Shift is let
    // through, since characters such as "+" or "(" may need it.
    if (!active_ || (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0) {
        return false;
    }
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            press(QStringLiteral("="));
            return true;
        case Qt::Key_Escape:
        case Qt::Key_Delete:
            press(QStringLiteral("AC"));
            return true;
        case Qt::Key_Backspace:
            press(QStringLiteral("⌫"));
            return true;
        default:
            break;
    }
    // These characters need no translation by tokenFor, and "=" reaches evaluate through press
    // just as the button does.
    if (text.size() == 1 && QStringLiteral("0123456789.+-*/^%=()").contains(text.at(0))) {
        press(text);
        return true;
    }
    return false;
}

}  // namespace plotwright::ui
