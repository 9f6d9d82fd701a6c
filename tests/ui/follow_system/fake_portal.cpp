// A stand-in for the desktop portal's Settings interface on a private session bus: answers Read
// for org.freedesktop.appearance color-scheme like xdg-desktop-portal does (the value wrapped in a
// second variant), and on every number read from standard input takes it as the new value and
// announces it with SettingChanged. Prints "ready" once its name is on the bus.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSocketNotifier>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

const QString appearance = QStringLiteral("org.freedesktop.appearance");
const QString colorScheme = QStringLiteral("color-scheme");

class Settings : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    explicit Settings(unsigned value) : value_(value) {}

    void change(unsigned value) {
        value_ = value;
        emit SettingChanged(appearance, colorScheme, QDBusVariant(value_));
    }

public slots:
    QDBusVariant Read(const QString& settingNamespace, const QString& key,
                      const QDBusMessage& message) {
        if (settingNamespace != appearance || key != colorScheme) {
            QDBusConnection::sessionBus().send(message.createErrorReply(
                QStringLiteral("org.freedesktop.portal.Error.NotFound"), "no such setting"));
            return {};
        }
        return QDBusVariant(QVariant::fromValue(QDBusVariant(value_)));
    }

signals:
    void SettingChanged(const QString& settingNamespace, const QString& key,
                        const QDBusVariant& value);

private:
    unsigned value_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    qRegisterMetaType<QDBusVariant>();
    const unsigned initial = argc > 1 ? static_cast<unsigned>(std::stoul(argv[1])) : 0u;
    Settings settings(initial);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &settings,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) ||
        !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fprintf(stderr, "fake portal: cannot register on the session bus\n");
        return 1;
    }
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        std::string line;
        if (!std::getline(std::cin, line)) {
            QCoreApplication::quit();
            return;
        }
        settings.change(static_cast<unsigned>(std::stoul(line)));
        std::printf("changed %s\n", line.c_str());
        std::fflush(stdout);
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

#include "fake_portal.moc"
