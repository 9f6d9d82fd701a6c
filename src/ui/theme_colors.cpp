/*
 * Keeps one computed colour scheme in step with a theme name, a light or dark choice and the
 * desktop's preference. The setters store their value, recompute the scheme and then emit
 * schemeChanged, so bindings woken by the signal already read the new colours. The desktop watcher
 * starts once two conditions hold, in either order: questions are allowed and the choice is
 * "system".
 */
#include "ui/theme_colors.h"

#include <QQuickWindow>

#include "ui/system_appearance.h"
#include "ui/theme/theme_seeds.h"

namespace plotwright::ui {

Theme::Theme(QObject* parent)
    : QObject(parent),
      themeName_(QString::fromUtf8(theme::defaultThemeName.data(),
                                   static_cast<qsizetype>(theme::defaultThemeName.size()))),
      system_(std::make_unique<SystemAppearance>()),
      scheme_(theme::tonalSpotScheme(theme::seedForTheme(theme::defaultThemeName))) {
    // Emitted whatever the choice is: systemPrefersDark shares this signal and has changed even if
    // the colours have not.
    connect(system_.get(), &SystemAppearance::prefersDarkChanged, this, [this] {
        updateScheme();
        emit schemeChanged();
    });
}

// Defined here, where SystemAppearance is complete: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
Theme::~Theme() = default;

void Theme::setThemeName(const QString& name) {
    if (name == themeName_) {
        return;
    }
    themeName_ = name;
    updateScheme();
    emit schemeChanged();
}

void Theme::setColorScheme(const QString& colorScheme) {
    if (colorScheme == colorScheme_) {
        return;
    }
    colorScheme_ = colorScheme;
    // Before the recompute, so that updateScheme reads whatever preference is known by then.
    followSystemIfChosen();
    updateScheme();
    emit schemeChanged();
}

bool Theme::systemPrefersDark() const {
    return system_->prefersDark();
}

void Theme::askSystemAfterFirstFrame(QQuickWindow* window) {
    if (window == nullptr) {
        return;
    }
    // frameSwapped may come from the render thread: queued, so the bus is asked on this one.
    connect(
        window, &QQuickWindow::frameSwapped, this, [this] { allowSystemQuestions(); },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
}

void Theme::allowSystemQuestions() {
    systemQuestionsAllowed_ = true;
    followSystemIfChosen();
}

void Theme::followSystemIfChosen() {
    if (systemQuestionsAllowed_ && colorScheme_ == QLatin1String("system")) {
        system_->start();  // once; later calls do nothing
    }
}

void Theme::updateScheme() {
    const theme::Argb seed = theme::seedForTheme(themeName_.toStdString());
    dark_ = theme::showsDark(colorScheme_.toStdString(), system_->prefersDark());
    scheme_ = dark_ ? theme::tonalSpotDarkScheme(seed) : theme::tonalSpotScheme(seed);
}

QString Theme::effectiveThemeName() const {
    const std::string stored = themeName_.toStdString();
    // Exact, case-sensitive match; a stored name that fits no theme reports the default.
    for (const auto& entry : theme::themeSeeds) {
        if (entry.name == stored) {
            return themeName_;
        }
    }
    return QString::fromUtf8(theme::defaultThemeName.data(),
                             static_cast<qsizetype>(theme::defaultThemeName.size()));
}

QStringList Theme::themeNames() {
    QStringList names;
    for (const auto& entry : theme::themeSeeds) {
        names.append(
            QString::fromUtf8(entry.name.data(), static_cast<qsizetype>(entry.name.size())));
    }
    return names;
}

QColor Theme::seed() const {
    return color(theme::seedForTheme(themeName_.toStdString()));
}

}  // namespace plotwright::ui
