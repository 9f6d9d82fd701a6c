/*
 * Checks how Theme turns a stored theme name and colour scheme choice into colours, change signals
 * and opacities. Expected colours come from calling the scheme functions directly, so these tests
 * cover the choice of seed and of light or dark, while the tones themselves are tested in
 * scheme_test.cpp. Qt Test runs each private slot as a test, and a slot ending in _data first
 * supplies the rows that its partner reads with QFETCH. No Theme is shared between tests, so their
 * order does not matter to its state.
 */
#include <QSignalSpy>
#include <QtTest>

#include <QDBusVariant>
#include <optional>
#include <vector>

#include "ui/system_appearance.h"
#include "ui/theme/scheme.h"
#include "ui/theme/theme_seeds.h"
#include "ui/theme_colors.h"

using plotwright::ui::Theme;
namespace theme = plotwright::ui::theme;

// A Q_OBJECT class declared in a .cpp file needs its .moc included at the end of that file, or the
// build fails.
class ThemeColorsTest : public QObject {
    Q_OBJECT

private slots:
    // Rows come from themeSeeds, so a new theme is covered without an edit here.
    void rolesFollowTheThemeName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        for (const auto& entry : theme::themeSeeds) {
            // The length is passed along, so the conversion does not rely on a terminating null.
            const QString name =
                QString::fromUtf8(entry.name.data(), static_cast<qsizetype>(entry.name.size()));
            QTest::newRow(qPrintable(name)) << name << name;
        }
        QTest::newRow("unknown") << "Teal"
                                 << "Green";
    }
    // An unknown name is kept as it was set while the fallback supplies the colours: "Teal" stays
    // in themeName() and effectiveThemeName() says "Green".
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
        // rgb() leaves opacity out, so colour and alpha are compared separately. Rounding alpha to
        // 8 bits errs by at most 0.5/255, about 0.00196, just inside the 0.002 allowed. A failed
        // check returns from the lambda only, so the remaining roles are still checked.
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
        // Stricter than the check above, because comparing two QColor values allows no tolerance.
        QCOMPARE(colors.disabledContent(),
                 QColor::fromRgbF(onSurface.redF(), onSurface.greenF(), onSurface.blueF(), 0.38f));
    }

    // Guards against derived colours being worked out once and then kept after the theme changes.
    void derivedRolesChangeWithTheScheme() {
        Theme colors;
        const QColor greenDisabled = colors.disabledContent();
        const QColor greenScrim = colors.dialogScrim();
        colors.setThemeName("Red");
        QVERIFY(colors.disabledContent() != greenDisabled);
        QCOMPARE(colors.disabledContent().rgb(), colors.onSurface().rgb());
        // The scrim has tone 0 under any seed, so it cannot be expected to differ from Green's; it
        // is compared with the current scrim role instead.
        QCOMPARE(colors.dialogScrim().rgb(), colors.scrim().rgb());
        QCOMPARE(colors.dialogScrim().alphaF(), greenScrim.alphaF());
    }

    // A theme change sends one schemeChanged for all roles together, and setting the name already
    // in use sends none, so the count stays at 1.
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

    // Only "dark" draws dark until the desktop is asked; the theme name keeps its seed.
    void colorSchemeChoosesTheDarkRoles_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("dark");
        QTest::newRow("none") << QString() << false;
        QTest::newRow("light") << "light" << false;
        QTest::newRow("dark") << "dark" << true;
        // Stays light because this test never calls allowSystemQuestions().
        QTest::newRow("system, not asked") << "system" << false;
        QTest::newRow("unknown") << "sepia" << false;
    }
    void colorSchemeChoosesTheDarkRoles() {
        QFETCH(QString, stored);
        QFETCH(bool, dark);
        Theme colors;
        colors.setThemeName("Orange");
        QSignalSpy changed(&colors, &Theme::schemeChanged);
        colors.setColorScheme(stored);
        // A non-empty choice signals once even if the colours stay light, as with "light" or
        // "sepia"; an empty one changes nothing.
        QCOMPARE(changed.count(), stored.isEmpty() ? 0 : 1);
        QCOMPARE(colors.dark(), dark);
        QVERIFY(!colors.systemAppearance().started());  // nothing asked before the first frame
        const theme::Argb seed = theme::seedForTheme("Orange");
        const auto scheme = dark ? theme::tonalSpotDarkScheme(seed) : theme::tonalSpotScheme(seed);
        for (const auto& role : theme::schemeRoles()) {
            // Reads through the Qt property system by role name. A role without a property of that
            // name gives an invalid QColor and fails the comparison. property() takes a C string,
            // so role names must be null-terminated.
            const QColor shown = colors.property(role.name.data()).value<QColor>();
            QCOMPARE(shown, QColor::fromRgba(scheme.*role.member));
        }
        // Derived roles must come from the dark scheme too, not only the plain ones.
        QCOMPARE(colors.disabledContent().rgb(), QColor::fromRgba(scheme.onSurface).rgb());
    }

    // Only 1 means dark; 0 and 2 both count as not dark. The values are unsigned because the
    // portal sends the setting as an unsigned integer.
    void portalValues_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("expected");  // -1: not a colour scheme value
        QTest::newRow("prefer dark") << QVariant(1u) << 1;
        QTest::newRow("no preference") << QVariant(0u) << 0;
        QTest::newRow("prefer light") << QVariant(2u) << 0;
        // Variants can be nested, so the number has to be found under two layers here and under
        // one in the next row.
        QTest::newRow("wrapped twice")
            << QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(1u)))) << 1;
        QTest::newRow("wrapped light") << QVariant::fromValue(QDBusVariant(2u)) << 0;
        QTest::newRow("text") << QVariant(QString("dark")) << -1;
        QTest::newRow("nothing") << QVariant() << -1;
    }
    // An empty result means the value was not understood, which is kept apart from a plain "not
    // dark": -1 expects no value, 0 expects false.
    void portalValues() {
        QFETCH(QVariant, value);
        QFETCH(int, expected);
        const auto dark = plotwright::ui::SystemAppearance::prefersDarkFromPortalValue(value);
        QCOMPARE(dark.has_value(), expected >= 0);
        if (dark) {
            QCOMPARE(*dark, expected == 1);
        }
    }

    // Without a session bus the desktop's preference is light, and asking does not wait.
    void noSessionBusMeansLight() {
        // Both are cleared because a D-Bus client without an address can still find the bus
        // through the runtime directory.
        const char* names[] = {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"};
        std::vector<std::optional<QByteArray>> kept;
        for (const char* name : names) {
            // qgetenv returns an empty array for an unset variable as well, so the optional
            // records whether it was set at all.
            kept.push_back(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                           : std::nullopt);
            qunsetenv(name);
        }
        // Created only after the variables are gone, so its question cannot reach the real
        // desktop.
        Theme colors;
        colors.setColorScheme("system");
        // Choosing "system" needs this permission before the desktop is asked.
        colors.allowSystemQuestions();
        QVERIFY(colors.systemAppearance().started());
        // Runs the event loop for a moment, so that an answer arriving late would show up in the
        // checks below.
        QTest::qWait(50);
        QVERIFY(!colors.dark());
        QVERIFY(!colors.systemPrefersDark());
        // kept and names share their order. Variables that were unset before need no action.
        for (std::size_t i = 0; i < kept.size(); ++i) {
            if (kept[i]) {
                qputenv(names[i], *kept[i]);
            }
        }
    }
};

// Runs on a QCoreApplication: there is an event loop for qWait and the signals, but no display is
// needed, and QColor works without one.
QTEST_GUILESS_MAIN(ThemeColorsTest)
#include "theme_colors_test.moc"
