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
