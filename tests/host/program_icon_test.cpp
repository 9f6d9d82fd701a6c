// The program's icon comes from its own resources at every size a window uses, so window managers
// and task switchers can pick a sharp one; the larger ones stay out of the program.
#include <QGuiApplication>
#include <QIcon>
#include <QTest>

#include "host/host_window.h"

class ProgramIconTest : public QObject {
    Q_OBJECT

private slots:
    void everyRenderedSize() {
        const QIcon icon = plotwright::host::programIcon();
        QVERIFY(!icon.isNull());
        const QList<QSize> sizes = icon.availableSizes();
        for (int side : {16, 24, 32, 48, 64, 128}) {
            QVERIFY2(sizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
            // The picture drawn at that size is used as it is, not scaled from another.
            QCOMPARE(icon.pixmap(QSize(side, side)).size(), QSize(side, side));
        }
        QCOMPARE(sizes.size(), 6);
    }
};

QTEST_MAIN(ProgramIconTest)
#include "program_icon_test.moc"
