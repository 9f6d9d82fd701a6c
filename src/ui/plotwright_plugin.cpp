// The QML plugin of the module: registers the types of `app` and, before any text is laid out,
// the embedded fonts; and keeps the engine off the network before anything is loaded.
#include <QtQml/qqmlextensionplugin.h>
#include <QLocale>

#include "ui/fonts.h"
#include "ui/offline_network.h"

extern void qml_register_types_Plotwright();

class PlotwrightPlugin : public QQmlEngineExtensionPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlEngineExtensionInterface_iid)

public:
    explicit PlotwrightPlugin(QObject* parent = nullptr) : QQmlEngineExtensionPlugin(parent) {
        volatile auto registration = &qml_register_types_Plotwright;
        Q_UNUSED(registration)
    }

    void initializeEngine(QQmlEngine* engine, const char*) override {
        plotwright::ui::keepOffline(*engine);
        // The only locale of the application is English (United States).
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        plotwright::ui::loadFonts();
    }
};

#include "plotwright_plugin.moc"
