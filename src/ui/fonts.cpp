#include "ui/fonts.h"

#include <QFontDatabase>
#include <QString>

namespace plotwright::ui {

void loadFonts() {
    static const bool loaded = [] {
        for (const char* file : {"Roboto-Regular.ttf", "Roboto-Medium.ttf", "Roboto-Bold.ttf",
                                 "MaterialIcons-Regular.ttf"}) {
            QFontDatabase::addApplicationFont(QStringLiteral(":/Plotwright/fonts/") +
                                              QString::fromLatin1(file));
        }
        return true;
    }();
    (void)loaded;
}

}  // namespace plotwright::ui
