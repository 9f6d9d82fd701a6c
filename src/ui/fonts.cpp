#include "ui/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>

namespace plotwright::ui {

void loadFonts() {
    static const bool loaded = [] {
        for (const char* file : {"Roboto-Regular.ttf", "Roboto-Medium.ttf", "Roboto-Bold.ttf",
                                 "MaterialIcons-Regular.ttf"}) {
            QFontDatabase::addApplicationFont(QStringLiteral(":/Plotwright/fonts/") +
                                              QString::fromLatin1(file));
        }
        // A text measured before its font binding is applied (a navigation label's height is read
        // while the destination is built) is laid out in the application font: make that Roboto
        // too, so that no system font is ever opened.
        QFont font = QGuiApplication::font();
        font.setFamilies({QString::fromLatin1(textFamily)});
        QGuiApplication::setFont(font);
        return true;
    }();
    (void)loaded;
}

}  // namespace plotwright::ui
