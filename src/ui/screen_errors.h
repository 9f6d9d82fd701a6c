#pragma once

#include <QLoggingCategory>
#include <QString>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "core/errors.h"

namespace plotwright::ui {

Q_DECLARE_LOGGING_CATEGORY(screensLog)

// Shown when something other than the user's input failed; the details go to the log.
inline constexpr const char* unexpectedFailureMessage =
    "Something went wrong. The details are in the program's log.";

// A change asked for while local storage is not ready (loading, or unavailable): the controller
// would drop it, so the screen says this instead.
inline constexpr const char* storageNotReadyMessage = "Local storage is not available.";

// A failure a screen shows: the message, and the input key it names when there is one.
struct ScreenError {
    QString message;
    QString field;
};

// The one boundary between the C++ layers and QML: nothing thrown inside `action` gets past it.
// An ArgumentError becomes its message ("Invalid input" when it has none) and the field it names;
// any other exception becomes unexpectedFailureMessage and a warning in the log naming `context`.
template <class Action>
std::optional<ScreenError> guarded(const std::string& context, Action&& action) {
    try {
        std::forward<Action>(action)();
        return std::nullopt;
    } catch (const core::ArgumentError& error) {
        const std::string message = error.message();
        return ScreenError{
            message.empty() ? QStringLiteral("Invalid input") : QString::fromStdString(message),
            error.name() ? QString::fromStdString(*error.name()) : QString()};
    } catch (const std::exception& error) {
        qCWarning(screensLog, "%s failed: %s", context.c_str(), error.what());
        return ScreenError{QString::fromUtf8(unexpectedFailureMessage), QString()};
    }
}

// For an action whose failure no screen shows (a recording, a setting without an error line):
// anything it throws is logged as a warning naming `context`, and nothing gets past.
template <class Action>
void loggingFailures(const std::string& context, Action&& action) {
    try {
        std::forward<Action>(action)();
    } catch (const std::exception& error) {
        qCWarning(screensLog, "%s failed: %s", context.c_str(), error.what());
    }
}

}  // namespace plotwright::ui
