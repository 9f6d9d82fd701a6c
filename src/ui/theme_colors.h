#pragma once

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QString>
#include <QStringList>
#include <memory>

#include "ui/theme/scheme.h"

namespace plotwright::ui {

class SystemAppearance;

// The Material 3 colour scheme of the current theme, light or dark, one colour property per role.
// The application binds themeName and colorScheme to the stored settings; every role changes at
// once with them, and with the desktop's preference while the choice is "system".
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString themeName READ themeName WRITE setThemeName NOTIFY schemeChanged)
    Q_PROPERTY(QString colorScheme READ colorScheme WRITE setColorScheme NOTIFY schemeChanged)
    Q_PROPERTY(bool systemPrefersDark READ systemPrefersDark NOTIFY schemeChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY schemeChanged)
    Q_PROPERTY(QString effectiveThemeName READ effectiveThemeName NOTIFY schemeChanged)
    Q_PROPERTY(QStringList themeNames READ themeNames CONSTANT)
    Q_PROPERTY(QColor seed READ seed NOTIFY schemeChanged)
    Q_PROPERTY(QColor primary READ primary NOTIFY schemeChanged)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY schemeChanged)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor onPrimaryContainer READ onPrimaryContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY schemeChanged)
    Q_PROPERTY(QColor onSecondary READ onSecondary NOTIFY schemeChanged)
    Q_PROPERTY(QColor secondaryContainer READ secondaryContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor onSecondaryContainer READ onSecondaryContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor tertiary READ tertiary NOTIFY schemeChanged)
    Q_PROPERTY(QColor onTertiary READ onTertiary NOTIFY schemeChanged)
    Q_PROPERTY(QColor tertiaryContainer READ tertiaryContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor onTertiaryContainer READ onTertiaryContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor error READ error NOTIFY schemeChanged)
    Q_PROPERTY(QColor onError READ onError NOTIFY schemeChanged)
    Q_PROPERTY(QColor errorContainer READ errorContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor onErrorContainer READ onErrorContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor background READ background NOTIFY schemeChanged)
    Q_PROPERTY(QColor onBackground READ onBackground NOTIFY schemeChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY schemeChanged)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY schemeChanged)
    Q_PROPERTY(QColor surfaceVariant READ surfaceVariant NOTIFY schemeChanged)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant NOTIFY schemeChanged)
    Q_PROPERTY(QColor outline READ outline NOTIFY schemeChanged)
    Q_PROPERTY(QColor outlineVariant READ outlineVariant NOTIFY schemeChanged)
    Q_PROPERTY(QColor inverseSurface READ inverseSurface NOTIFY schemeChanged)
    Q_PROPERTY(QColor inverseOnSurface READ inverseOnSurface NOTIFY schemeChanged)
    Q_PROPERTY(QColor inversePrimary READ inversePrimary NOTIFY schemeChanged)
    Q_PROPERTY(QColor surfaceContainerLowest READ surfaceContainerLowest NOTIFY schemeChanged)
    Q_PROPERTY(QColor surfaceContainerLow READ surfaceContainerLow NOTIFY schemeChanged)
    Q_PROPERTY(QColor surfaceContainer READ surfaceContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor surfaceContainerHigh READ surfaceContainerHigh NOTIFY schemeChanged)
    Q_PROPERTY(QColor surfaceContainerHighest READ surfaceContainerHighest NOTIFY schemeChanged)
    Q_PROPERTY(QColor surfaceDim READ surfaceDim NOTIFY schemeChanged)
    Q_PROPERTY(QColor surfaceBright READ surfaceBright NOTIFY schemeChanged)
    Q_PROPERTY(QColor shadow READ shadow NOTIFY schemeChanged)
    Q_PROPERTY(QColor scrim READ scrim NOTIFY schemeChanged)
    Q_PROPERTY(QColor surfaceTint READ surfaceTint NOTIFY schemeChanged)
    // Derived roles: a scheme colour at the opacity Material 3 gives it for one use.
    Q_PROPERTY(QColor disabledContent READ disabledContent NOTIFY schemeChanged)
    Q_PROPERTY(QColor disabledContainer READ disabledContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor disabledOutline READ disabledOutline NOTIFY schemeChanged)
    Q_PROPERTY(QColor cardShadow READ cardShadow NOTIFY schemeChanged)
    Q_PROPERTY(QColor dialogScrim READ dialogScrim NOTIFY schemeChanged)

public:
    explicit Theme(QObject* parent = nullptr);
    ~Theme() override;

    // The stored name, kept as given even when it is not one of the themes.
    QString themeName() const { return themeName_; }
    void setThemeName(const QString& name);
    // The theme actually shown: the stored name when it is a theme, otherwise "Green".
    QString effectiveThemeName() const;
    static QStringList themeNames();
    QColor seed() const;
    // The stored choice: "light", "dark", "system", or anything else (shown light).
    QString colorScheme() const { return colorScheme_; }
    void setColorScheme(const QString& colorScheme);
    // The desktop's preference as last read; false until it is known.
    bool systemPrefersDark() const;
    bool dark() const { return dark_; }
    // The desktop is asked only after this window's first frame, and only once the choice is
    // "system": the question may wait on a session bus or a service being started.
    Q_INVOKABLE void askSystemAfterFirstFrame(QQuickWindow* window);
    // Lets the desktop be asked at once (for tests and windowless use).
    void allowSystemQuestions();
    SystemAppearance& systemAppearance() { return *system_; }

    QColor primary() const { return color(scheme_.primary); }
    QColor onPrimary() const { return color(scheme_.onPrimary); }
    QColor primaryContainer() const { return color(scheme_.primaryContainer); }
    QColor onPrimaryContainer() const { return color(scheme_.onPrimaryContainer); }
    QColor secondary() const { return color(scheme_.secondary); }
    QColor onSecondary() const { return color(scheme_.onSecondary); }
    QColor secondaryContainer() const { return color(scheme_.secondaryContainer); }
    QColor onSecondaryContainer() const { return color(scheme_.onSecondaryContainer); }
    QColor tertiary() const { return color(scheme_.tertiary); }
    QColor onTertiary() const { return color(scheme_.onTertiary); }
    QColor tertiaryContainer() const { return color(scheme_.tertiaryContainer); }
    QColor onTertiaryContainer() const { return color(scheme_.onTertiaryContainer); }
    QColor error() const { return color(scheme_.error); }
    QColor onError() const { return color(scheme_.onError); }
    QColor errorContainer() const { return color(scheme_.errorContainer); }
    QColor onErrorContainer() const { return color(scheme_.onErrorContainer); }
    QColor background() const { return color(scheme_.background); }
    QColor onBackground() const { return color(scheme_.onBackground); }
    QColor surface() const { return color(scheme_.surface); }
    QColor onSurface() const { return color(scheme_.onSurface); }
    QColor surfaceVariant() const { return color(scheme_.surfaceVariant); }
    QColor onSurfaceVariant() const { return color(scheme_.onSurfaceVariant); }
    QColor outline() const { return color(scheme_.outline); }
    QColor outlineVariant() const { return color(scheme_.outlineVariant); }
    QColor inverseSurface() const { return color(scheme_.inverseSurface); }
    QColor inverseOnSurface() const { return color(scheme_.inverseOnSurface); }
    QColor inversePrimary() const { return color(scheme_.inversePrimary); }
    QColor surfaceContainerLowest() const { return color(scheme_.surfaceContainerLowest); }
    QColor surfaceContainerLow() const { return color(scheme_.surfaceContainerLow); }
    QColor surfaceContainer() const { return color(scheme_.surfaceContainer); }
    QColor surfaceContainerHigh() const { return color(scheme_.surfaceContainerHigh); }
    QColor surfaceContainerHighest() const { return color(scheme_.surfaceContainerHighest); }
    QColor surfaceDim() const { return color(scheme_.surfaceDim); }
    QColor surfaceBright() const { return color(scheme_.surfaceBright); }
    QColor shadow() const { return color(scheme_.shadow); }
    QColor scrim() const { return color(scheme_.scrim); }
    QColor surfaceTint() const { return color(scheme_.surfaceTint); }

    // Text and icons of a disabled control: onSurface at 38 %.
    QColor disabledContent() const { return withAlpha(scheme_.onSurface, disabledContentAlpha); }
    // The container of a disabled filled control: onSurface at 12 %.
    QColor disabledContainer() const {
        return withAlpha(scheme_.onSurface, disabledContainerAlpha);
    }
    // The outline of a disabled outlined control: onSurface at 12 %.
    QColor disabledOutline() const { return withAlpha(scheme_.onSurface, disabledContainerAlpha); }
    // The soft one-level shadow under an elevated card: shadow at 18 %.
    QColor cardShadow() const { return withAlpha(scheme_.shadow, cardShadowAlpha); }
    // The scrim behind a modal dialog: scrim at 32 %.
    QColor dialogScrim() const { return withAlpha(scheme_.scrim, dialogScrimAlpha); }

    static constexpr double disabledContentAlpha = 0.38;
    static constexpr double disabledContainerAlpha = 0.12;
    static constexpr double cardShadowAlpha = 0.18;
    static constexpr double dialogScrimAlpha = 0.32;

signals:
    void schemeChanged();

private:
    void updateScheme();
    void followSystemIfChosen();

    static QColor color(theme::Argb argb) { return QColor::fromRgba(argb); }
    static QColor withAlpha(theme::Argb argb, double alpha) {
        QColor shown = color(argb);
        shown.setAlphaF(static_cast<float>(alpha));
        return shown;
    }

    QString themeName_;
    QString colorScheme_;
    bool dark_ = false;
    bool systemQuestionsAllowed_ = false;
    std::unique_ptr<SystemAppearance> system_;
    theme::Scheme scheme_;
};

}  // namespace plotwright::ui
