#include "ui/system_appearance.h"

#include <QtGlobal>

#if defined(Q_OS_WIN)
#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include "platform/platform.h"
#elif defined(PLOTWRIGHT_HAVE_DBUS)
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFileInfo>
#endif

namespace plotwright::ui {

std::optional<bool> SystemAppearance::prefersDarkFromPortalValue(const QVariant& value) {
    QVariant inner = value;
#if defined(PLOTWRIGHT_HAVE_DBUS)
    // The portal's Read wraps the value in a second variant; SettingChanged does not.
    for (int depth = 0; depth < 4 && inner.metaType() == QMetaType::fromType<QDBusVariant>();
         ++depth) {
        inner = qvariant_cast<QDBusVariant>(inner).variant();
    }
#endif
    const int type = inner.metaType().id();
    if (type != QMetaType::UInt && type != QMetaType::Int && type != QMetaType::UChar &&
        type != QMetaType::UShort && type != QMetaType::Short && type != QMetaType::ULongLong &&
        type != QMetaType::LongLong) {
        return std::nullopt;
    }
    return inner.toLongLong() == 1;
}

#if defined(Q_OS_WIN)

// Windows announces a change of the app theme as WM_SETTINGCHANGE "ImmersiveColorSet".
class SystemAppearance::Watch : public QAbstractNativeEventFilter {
public:
    explicit Watch(SystemAppearance& owner) : owner_(owner) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~Watch() override {
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::instance()->removeNativeEventFilter(this);
        }
    }
    void read() {
        owner_.setPrefersDark(
            platform::darkTitleBarFor(platform::appsUseLightTheme()).value_or(false));
    }
    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override {
        if (platform::isAppThemeChange(message)) {
            read();
        }
        return false;
    }

private:
    SystemAppearance& owner_;
};

#elif defined(PLOTWRIGHT_HAVE_DBUS)

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");
// A portal being started by the bus may take a moment; a desktop without one answers at once.
constexpr int readTimeoutMs = 5000;

// Without an address or the per-user bus socket, connecting would try to launch a bus of its
// own: no bus there means no desktop preference.
bool sessionBusConfigured() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return true;
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

}  // namespace

class SystemAppearance::Watch : public QObject {
    Q_OBJECT

public:
    explicit Watch(SystemAppearance& owner) : owner_(owner) {}

    void read() {
        if (!sessionBusConfigured()) {
            return;
        }
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            return;
        }
        // Listening first, so no change between the read and its answer is missed. The slot's
        // parameter types are looked up by name.
        qRegisterMetaType<QDBusVariant>();
        if (!bus.connect(portalService, portalPath, settingsInterface,
                         QStringLiteral("SettingChanged"), this,
                         SLOT(settingChanged(QString, QString, QDBusVariant)))) {
            qWarning("Cannot follow the desktop's colour scheme: %s",
                     qPrintable(bus.lastError().message()));
        }
        QDBusMessage call = QDBusMessage::createMethodCall(
            portalService, portalPath, settingsInterface, QStringLiteral("Read"));
        call << appearanceNamespace << colorSchemeKey;
        auto* pending = new QDBusPendingCallWatcher(bus.asyncCall(call, readTimeoutMs), this);
        connect(pending, &QDBusPendingCallWatcher::finished, this,
                [this](QDBusPendingCallWatcher* finished) {
                    finished->deleteLater();
                    const QDBusPendingReply<QDBusVariant> reply = *finished;
                    if (reply.isError() || changeSeen_) {
                        return;  // no portal or no such setting: light
                    }
                    if (const auto dark =
                            prefersDarkFromPortalValue(QVariant::fromValue(reply.value()))) {
                        owner_.setPrefersDark(*dark);
                    }
                });
    }

private slots:
    void settingChanged(const QString& settingNamespace, const QString& key,
                        const QDBusVariant& value) {
        if (settingNamespace != appearanceNamespace || key != colorSchemeKey) {
            return;
        }
        if (const auto dark = prefersDarkFromPortalValue(QVariant::fromValue(value))) {
            changeSeen_ = true;
            owner_.setPrefersDark(*dark);
        }
    }

private:
    SystemAppearance& owner_;
    bool changeSeen_ = false;  // an answer to the first read that comes later is older
};

#else

// No desktop preference to read on this system.
class SystemAppearance::Watch {
public:
    explicit Watch(SystemAppearance&) {}
    void read() {}
};

#endif

SystemAppearance::SystemAppearance(QObject* parent) : QObject(parent) {}

SystemAppearance::~SystemAppearance() = default;

void SystemAppearance::start() {
    if (started_) {
        return;
    }
    started_ = true;
    watch_ = std::make_unique<Watch>(*this);
    watch_->read();
}

void SystemAppearance::setPrefersDark(bool dark) {
    if (dark != prefersDark_) {
        prefersDark_ = dark;
        emit prefersDarkChanged();
    }
}

}  // namespace plotwright::ui

#include "system_appearance.moc"
