#include "ui/theme_colors.h"

#include "ui/theme/theme_seeds.h"

namespace plotwright::ui {

Theme::Theme(QObject* parent)
    : QObject(parent),
      themeName_(QString::fromUtf8(theme::defaultThemeName.data(),
                                   static_cast<qsizetype>(theme::defaultThemeName.size()))),
      scheme_(theme::tonalSpotScheme(theme::seedForTheme(theme::defaultThemeName))) {}

void Theme::setThemeName(const QString& name) {
    if (name == themeName_) {
        return;
    }
    const theme::Argb before = theme::seedForTheme(themeName_.toStdString());
    themeName_ = name;
    const theme::Argb after = theme::seedForTheme(themeName_.toStdString());
    if (after != before) {
        scheme_ = theme::tonalSpotScheme(after);
    }
    emit schemeChanged();
}

QString Theme::effectiveThemeName() const {
    const std::string stored = themeName_.toStdString();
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
