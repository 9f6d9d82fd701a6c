#include <QSignalSpy>
#include <QtTest>

#include "ui/theme/scheme.h"
#include "ui/theme/theme_seeds.h"
#include "ui/theme_colors.h"

using plotwright::ui::Theme;
namespace theme = plotwright::ui::theme;

class ThemeColorsTest : public QObject {
    Q_OBJECT

private slots:
    void rolesFollowTheThemeName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        for (const auto& entry : theme::themeSeeds) {
            const QString name =
                QString::fromUtf8(entry.name.data(), static_cast<qsizetype>(entry.name.size()));
            QTest::newRow(qPrintable(name)) << name << name;
        }
        QTest::newRow("unknown") << "Teal"
                                 << "Green";
    }
    void rolesFollowTheThemeName() {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        Theme colors;
        colors.setThemeName(name);
        QCOMPARE(colors.themeName(), name);
        QCOMPARE(colors.effectiveThemeName(), shown);
        const auto scheme = theme::tonalSpotScheme(theme::seedForTheme(shown.toStdString()));
        QCOMPARE(colors.primary(), QColor::fromRgba(scheme.primary));
        QCOMPARE(colors.surface(), QColor::fromRgba(scheme.surface));
        QCOMPARE(colors.secondaryContainer(), QColor::fromRgba(scheme.secondaryContainer));
        QCOMPARE(colors.inverseSurface(), QColor::fromRgba(scheme.inverseSurface));
        QCOMPARE(colors.error(), QColor::fromRgba(scheme.error));
    }

    // The derived roles are a scheme colour, same red, green and blue, at Material 3's opacity.
    void derivedRolesKeepTheColourAtTheirOpacity_data() {
        QTest::addColumn<QString>("name");
        for (const auto& entry : theme::themeSeeds) {
            const QString name =
                QString::fromUtf8(entry.name.data(), static_cast<qsizetype>(entry.name.size()));
            QTest::newRow(qPrintable(name)) << name;
        }
    }
    void derivedRolesKeepTheColourAtTheirOpacity() {
        QFETCH(QString, name);
        Theme colors;
        colors.setThemeName(name);
        const auto scheme = theme::tonalSpotScheme(theme::seedForTheme(name.toStdString()));
        const auto check = [](const QColor& role, theme::Argb base, double alpha) {
            const QColor opaque = QColor::fromRgba(base);
            QCOMPARE(role.rgb(), opaque.rgb());
            QVERIFY2(qAbs(role.alphaF() - alpha) < 0.002,
                     qPrintable(QString("alpha %1, expected %2").arg(role.alphaF()).arg(alpha)));
        };
        check(colors.disabledContent(), scheme.onSurface, 0.38);
        check(colors.disabledContainer(), scheme.onSurface, 0.12);
        check(colors.disabledOutline(), scheme.onSurface, 0.12);
        check(colors.cardShadow(), scheme.shadow, 0.18);
        check(colors.dialogScrim(), scheme.scrim, 0.32);
        // The same colour QML's Qt.rgba(onSurface.r, .g, .b, 0.38) gave before.
        const QColor onSurface = colors.onSurface();
        QCOMPARE(colors.disabledContent(),
                 QColor::fromRgbF(onSurface.redF(), onSurface.greenF(), onSurface.blueF(), 0.38f));
    }

    void derivedRolesChangeWithTheScheme() {
        Theme colors;
        const QColor greenDisabled = colors.disabledContent();
        const QColor greenScrim = colors.dialogScrim();
        colors.setThemeName("Red");
        QVERIFY(colors.disabledContent() != greenDisabled);
        QCOMPARE(colors.disabledContent().rgb(), colors.onSurface().rgb());
        QCOMPARE(colors.dialogScrim().rgb(), colors.scrim().rgb());
        QCOMPARE(colors.dialogScrim().alphaF(), greenScrim.alphaF());
    }

    void everyRoleChangesAtOnce() {
        Theme colors;
        QSignalSpy changed(&colors, &Theme::schemeChanged);
        const QColor greenPrimary = colors.primary();
        colors.setThemeName("Red");
        QCOMPARE(changed.count(), 1);
        QVERIFY(colors.primary() != greenPrimary);
        colors.setThemeName("Red");
        QCOMPARE(changed.count(), 1);
        QCOMPARE(Theme::themeNames().size(), 6);
    }
};

QTEST_GUILESS_MAIN(ThemeColorsTest)
#include "theme_colors_test.moc"
