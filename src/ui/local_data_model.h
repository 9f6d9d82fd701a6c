#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "storage/executor.h"
#include "storage/local_data.h"
#include "storage/local_data_controller.h"

namespace plotwright::ui {

class QtExecutor;

// The application's one LocalDataController, made visible to QML: its state as properties and its
// operations as invokables. After every announcement of the controller it compares the document
// it last saw with the new one (unchanged parts are shared, so this is cheap) and emits only the
// signals of what moved. Destroying it releases the controller and lets every save already asked
// for reach the disk.
class LocalDataModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool ready READ ready NOTIFY statusChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusChanged)
    Q_PROPERTY(int decimals READ decimals NOTIFY decimalsChanged)
    Q_PROPERTY(QString themeName READ themeName NOTIFY themeChanged)
    // "light", "dark", "system" or another stored text; empty when the document has none.
    Q_PROPERTY(QString colorScheme READ colorScheme NOTIFY colorSchemeChanged)
    Q_PROPERTY(QStringList hiddenCalculators READ hiddenCalculators NOTIFY hiddenCalculatorsChanged)
    Q_PROPERTY(int historyCount READ historyCount NOTIFY historyChanged)
    // What the user can act on when storage is in trouble.
    Q_PROPERTY(bool unavailable READ unavailable NOTIFY statusChanged)
    Q_PROPERTY(bool recovered READ recovered NOTIFY statusChanged)
    Q_PROPERTY(bool saveFailed READ saveFailed NOTIFY statusChanged)
    Q_PROPERTY(QString dataFolder READ dataFolder NOTIFY statusChanged)
    Q_PROPERTY(QString setAsideName READ setAsideName NOTIFY statusChanged)
    // Another program holds the data folder: the document is shown, nothing is saved.
    Q_PROPERTY(bool readOnly READ readOnly NOTIFY statusChanged)
    // The notice that the full history was kept in a copy is showing (not dismissed).
    Q_PROPERTY(bool historyKept READ historyKept NOTIFY statusChanged)
    Q_PROPERTY(int jobCount READ jobCount NOTIFY jobsChanged)
    // The job new calculations are added to: its id and name, both empty for "No job".
    Q_PROPERTY(QString currentJobId READ currentJobId NOTIFY currentJobChanged)
    Q_PROPERTY(QString currentJobName READ currentJobName NOTIFY currentJobChanged)

public:
    // The program's controller: the application's data folder, a worker thread for the store;
    // read-only when the program was told that another one holds the data folder (the
    // application property named by readOnlyProperty).
    explicit LocalDataModel(QObject* parent = nullptr);
    // The application property through which the program says why the data folder is
    // read-only; set by the host before the first LocalDataModel is made.
    static constexpr const char* readOnlyProperty = "plotwrightReadOnlyReason";
    // For tests: any executor (it must outlive this object) and store.
    LocalDataModel(storage::Executor& executor, storage::LocalDataController::StoreOpener openStore,
                   QObject* parent = nullptr);
    ~LocalDataModel() override;

    bool ready() const;
    // Empty when the controller has no status message, or when it is a notice (recovery, kept
    // history) that the user dismissed.
    QString statusMessage() const;
    bool unavailable() const;
    // The recovery notice is showing (not dismissed).
    bool recovered() const;
    bool saveFailed() const;
    bool readOnly() const;
    bool historyKept() const;
    // The data folder's path, once known; empty before.
    QString dataFolder() const;
    // The name the damaged main file was kept under, when the last load set one aside.
    QString setAsideName() const;
    int decimals() const;
    QString themeName() const;
    QString colorScheme() const;
    QStringList hiddenCalculators() const;
    int historyCount() const;
    int jobCount() const;
    QString currentJobId() const;
    QString currentJobName() const;
    // The current job; nullptr for "No job".
    std::shared_ptr<const storage::Job> currentJob() const;
    const storage::LocalData& data() const { return controller_->data(); }

    Q_INVOKABLE void initialize();
    // Loads again: after storage was unavailable and the user fixed the cause.
    Q_INVOKABLE void retry();
    // Hides the notice showing (recovery, kept history) until another status replaces it; the
    // document is not touched.
    Q_INVOKABLE void dismissRecoveryNotice();
    // Shows the data folder (or, before the first save created it, the nearest folder above it
    // that exists) in the system's file manager. False when nothing could be opened.
    Q_INVOKABLE bool openDataFolder() const;
    // Whether the history entry survives a crash now (it is in the document last written).
    Q_INVOKABLE bool entryOnDisk(const QString& id) const;
    Q_INVOKABLE void setDecimals(int decimals);
    Q_INVOKABLE void setTheme(const QString& themeName);
    Q_INVOKABLE void setColorScheme(const QString& colorScheme);
    Q_INVOKABLE void setCalculatorVisible(const QString& calculatorId, bool visible);

    // Jobs, as the controller's operations of the same names. putJob and insertJob raise
    // core::ArgumentError for a job that cannot be kept (screens call them inside guarded());
    // the others raise nothing. Lines are edited by putting the edited job.
    void putJob(storage::Job job);
    void insertJob(std::size_t position, storage::Job job);
    Q_INVOKABLE void removeJob(const QString& id);
    Q_INVOKABLE void moveJob(const QString& id, int position);
    // An empty id: "No job".
    Q_INVOKABLE void setCurrentJob(const QString& id);

    storage::LocalDataController& controller() { return *controller_; }
    const storage::LocalDataController& controller() const { return *controller_; }

signals:
    void historyChanged();
    void themeChanged();
    void colorSchemeChanged();
    void decimalsChanged();
    void hiddenCalculatorsChanged();
    void materialPresetsChanged();
    void irrigationPresetsChanged();
    // The list of jobs, or any job in it, moved.
    void jobsChanged();
    // Another job became current, or the current one changed (its name, its lines).
    void currentJobChanged();
    // ready or statusMessage.
    void statusChanged();

private:
    void subscribe();
    void announce();

    std::unique_ptr<QtExecutor> ownExecutor_;
    std::unique_ptr<storage::LocalDataController> controller_;
    storage::LocalData seen_;
    bool seenReady_ = false;
    std::optional<std::string> seenStatus_;
    // The notice the user dismissed, while it is still the status.
    std::optional<std::string> dismissed_;
};

// Wraps the home's content and carries the controller; screens inside it find the controller
// with of().
class LocalDataScope : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(plotwright::ui::LocalDataModel* controller READ controller WRITE setController NOTIFY
                   controllerChanged)

public:
    explicit LocalDataScope(QQuickItem* parent = nullptr);

    LocalDataModel* controller() const { return controller_; }
    void setController(LocalDataModel* controller);

    // The controller of the nearest scope enclosing `object` (walking visual parents, then object
    // parents). Raises core::StateError("LocalDataScope not found") when there is none.
    static LocalDataModel* of(const QObject* object);

signals:
    void controllerChanged();

private:
    LocalDataModel* controller_ = nullptr;
};

// Base of the screens' view models: finds the controller through the enclosing LocalDataScope
// once the QML object is complete (or is handed one directly). A screen follows only the
// controller signals it shows, through watch().
class ScopedViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ANONYMOUS
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(plotwright::ui::LocalDataModel* controller READ controller NOTIFY controllerChanged)

public:
    explicit ScopedViewModel(QObject* parent = nullptr);

    LocalDataModel* controller() const { return controller_; }
    void setController(LocalDataModel* controller);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void controllerChanged();

protected:
    // Runs after a controller was attached (or taken away): watch what the screen shows and
    // bring the screen up to date.
    virtual void controllerAttached() = 0;

    // Runs `slot` after every emission of `signal` of the attached controller, until the next
    // controller is attached.
    template <class Signal, class Slot>
    void watch(Signal signal, Slot slot) {
        if (controller_ != nullptr) {
            connections_.push_back(connect(controller_, signal, this, std::move(slot)));
        }
    }

private:
    LocalDataModel* controller_ = nullptr;
    std::vector<QMetaObject::Connection> connections_;
};

}  // namespace plotwright::ui
