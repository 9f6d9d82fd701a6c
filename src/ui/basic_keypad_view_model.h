#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <optional>
#include <string>

#include "ui/keypad_tape_model.h"
#include "ui/local_data_model.h"
#include "ui/session_recorder.h"

namespace plotwright::ui {

// The keypad calculator of the Basic section: the expression being typed, the last evaluation
// and its error, and the one entry point press() that on-screen keys and the keyboard share.
// The QML page BasicKeypadPage lays it out and forwards key events to handleKey().
class BasicKeypadViewModel : public plotwright::ui::ScopedViewModel, public SessionParticipant {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QString expression READ expression NOTIFY keypadChanged)
    Q_PROPERTY(QString previousLine READ previousLine NOTIFY keypadChanged)
    Q_PROPERTY(QString error READ error NOTIFY keypadChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY keypadChanged)
    Q_PROPERTY(bool showingResult READ showingResult NOTIFY keypadChanged)
    Q_PROPERTY(QString displayText READ displayText NOTIFY keypadChanged)
    Q_PROPERTY(bool scientific READ scientific WRITE setScientific NOTIFY scientificChanged)
    Q_PROPERTY(QString scientificToggleText READ scientificToggleText NOTIFY scientificChanged)
    Q_PROPERTY(bool historyUnavailable READ historyUnavailable NOTIFY storageChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY storageChanged)
    Q_PROPERTY(plotwright::ui::KeypadTapeModel* tape READ tape CONSTANT)

public:
    // Appended keys never take the expression past this many characters.
    static constexpr int maxLength = 256;

    explicit BasicKeypadViewModel(QObject* parent = nullptr);

    bool active() const { return active_; }
    void setActive(bool active);

    // The internal alphabet ("*", "/", "-", "pi", "sqrt(", …); the result text after "=".
    QString expression() const { return QString::fromStdString(expression_); }
    // "{expression} =" of the last successful evaluation, in display form; empty when none.
    QString previousLine() const { return QString::fromStdString(previousLine_); }
    // Empty when there is no error.
    QString error() const { return error_ ? QString::fromStdString(*error_) : QString(); }
    bool hasError() const { return error_.has_value(); }
    bool showingResult() const { return showingResult_; }
    // The display form of the expression, "0" when it is empty.
    QString displayText() const;

    bool scientific() const { return scientific_; }
    void setScientific(bool scientific);
    QString scientificToggleText() const;

    // True until local storage is ready: calculations are not recorded meanwhile.
    bool historyUnavailable() const;
    // The controller's status message; empty when it has none.
    QString statusMessage() const;

    // Applies one key: "AC", "⌫", "=", "±", or any other label appended as its token.
    Q_INVOKABLE void press(const QString& label);

    // The keyboard: presses the key that the event stands for and returns true, or returns false
    // so the event goes on to the rest of the window (page not active, Control/Alt/Meta held, or
    // a key the keypad does not know). Called for presses and auto-repeats only.
    Q_INVOKABLE bool handleKey(int key, int modifiers, const QString& text);

    // Ctrl+C: puts the expression (the result after "=") on the clipboard in the keypad's own
    // text, so it pastes back; false when it is empty.
    Q_INVOKABLE bool copyResult() const;
    // Ctrl+V: appends what was copied as typing it would, cleaned of what other programs put
    // around a number (KeypadPaste::clean). A text that is still not the keypad's, or that would
    // take the expression past maxLength, changes nothing but the error line, and gives false.
    Q_INVOKABLE bool paste(const QString& text);
    Q_INVOKABLE bool pasteFromClipboard();
    // A saved expression (in display form) put back on a cleared keypad.
    Q_INVOKABLE bool reuse(const QString& expression);

    // This session's results, newest first.
    KeypadTapeModel* tape() { return &tape_; }
    // A tape line put back into the expression as one operand: its result, or with
    // `expression` its expression. False (and nothing changed) past maxLength or off the tape.
    Q_INVOKABLE bool recall(int row, bool expression);
    Q_INVOKABLE void clearTape() { tape_.clear(); }

    // The sign change of the last number of an expression, as "±" applies it.
    static std::string toggledSign(const std::string& expression);
    // The token a key label appends ("×" gives "*", "sin" gives "sin(", digits themselves).
    static std::string tokenFor(const std::string& label);

    // The expression and the scientific block, under the page key "basic".
    void writeSession(storage::SessionRecord& record) const override;
    void readSession(const storage::SessionRecord& record) override;

signals:
    void activeChanged();
    void keypadChanged();
    void scientificChanged();
    void storageChanged();

protected:
    void controllerAttached() override;

private:
    void evaluate();
    // Puts `text` where typing would: after a shown result only an operator continues from it.
    bool insert(const std::string& text, bool asOperand);
    void refuse(std::string message);

    bool active_ = false;
    std::string expression_;
    std::string previousLine_;
    std::optional<std::string> error_;
    bool showingResult_ = false;
    bool scientific_ = false;
    KeypadTapeModel tape_;
};

}  // namespace plotwright::ui
