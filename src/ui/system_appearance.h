#pragma once

#include <QObject>
#include <QVariant>
#include <memory>
#include <optional>

namespace plotwright::ui {

// Whether the desktop prefers dark applications, followed while the program runs: on Linux the
// desktop portal's "color-scheme" setting (org.freedesktop.appearance) over the session bus, on
// Windows the "AppsUseLightTheme" value. Nothing is asked before start(); until an answer comes,
// and when no desktop answers at all, the preference is light.
class SystemAppearance : public QObject {
    Q_OBJECT

public:
    explicit SystemAppearance(QObject* parent = nullptr);
    ~SystemAppearance() override;

    bool prefersDark() const { return prefersDark_; }
    // Asks the desktop without waiting for its answer and keeps listening for changes. Only the
    // first call does anything.
    void start();
    bool started() const { return started_; }

    // The portal's color-scheme value, however deeply wrapped in variants: 1 prefers dark, 0 (no
    // preference) and 2 (prefers light) do not; nothing when it is no such number.
    static std::optional<bool> prefersDarkFromPortalValue(const QVariant& value);

signals:
    void prefersDarkChanged();

private:
    void setPrefersDark(bool dark);

    class Watch;  // the system's own listener
    std::unique_ptr<Watch> watch_;
    bool prefersDark_ = false;
    bool started_ = false;
};

}  // namespace plotwright::ui
