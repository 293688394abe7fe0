/*
 * Builds icons and reads texts from a Qt resource bundle compiled into the program. The public
 * functions check an index before it picks a file name from a table, and the shared helpers
 * register the bundle before they use a path. A text that cannot be opened comes back empty.
 */
#include "resources/WindowResources.h"

#include <QFile>
#include <QSize>
#include <QStringView>

#include <array>

// Q_INIT_RESOURCE must be used outside any namespace. Calling it from the accessors also makes
// the linker keep the resource in every program that links this library.
static void registerShellResource() {
    Q_INIT_RESOURCE(shell);
}

namespace quillora::resources {

using namespace Qt::StringLiterals;

namespace {

void ensureRegistered() {
    // The comma expression lets a void call initialise a static, which the language runs once even
    // when several threads arrive together.
    static const bool registered = (registerShellResource(), true);
    Q_UNUSED(registered);
}

// The position is the menu index, so the order has to match MenuIcon. A missing name would still
// compile and leave an empty one at the end.
constexpr std::array<QStringView, WindowResources::menuIconCount> menuIconFiles{
    u"0-exit", u"1-stop", u"2-web", u"3-rate", u"4-show", u"5-blog", u"6-comments", u"7-forum",
};

// Position 3 has to stay the generic application, since typeIcon() falls back on it.
constexpr std::array<QStringView, WindowResources::typeIconCount> typeIconFiles{
    u"0-7z",  u"1-word", u"2-exe", u"3-app", u"4-pdf",
    u"5-ppt", u"6-rar",  u"7-txt", u"8-xls", u"9-zip",
};

constexpr std::array programIconSizes{16, 32, 48, 256};

QIcon listIcon(QStringView list, QStringView file) {
    ensureRegistered();
    // Menu index 3 gives :/shell/icons/menu/3-rate.png.
    return QIcon(u":/shell/icons/%1/%2.png"_s.arg(list, file));
}

QString resourceText(const QString& path) {
    ensureRegistered();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

} // namespace

QIcon WindowResources::programIcon() {
    ensureRegistered();
    QIcon icon;
    // Each size has its own picture, so Qt can choose a close match instead of scaling a single
    // one.
    for (const int size : programIconSizes) {
        icon.addFile(u":/shell/icons/program-%1.png"_s.arg(size), QSize(size, size));
    }
    return icon;
}

QIcon WindowResources::trayIcon(int index) {
    return index == 0 ? programIcon() : QIcon();
}

QIcon WindowResources::menuIcon(int index) {
    if (index < 0 || index >= menuIconCount) {
        return {};
    }
    return listIcon(u"menu", menuIconFiles[static_cast<std::size_t>(index)]);
}

QIcon WindowResources::typeIcon(int index) {
    if (index < 0 || index >= typeIconCount) {
        index = genericTypeIcon;
    }
    return listIcon(u"type", typeIconFiles[static_cast<std::size_t>(index)]);
}

QString WindowResources::reviewStandardsHtml() {
    return resourceText(u":/shell/ReviewStandards.html"_s);
}

QByteArray WindowResources::commentLibraryTemplate() {
    QFile file(u":/shell/CommentLibraryTemplate.ini"_s);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString WindowResources::styleSheet() {
    return resourceText(u":/shell/quillora.qss"_s);
}

} // namespace quillora::resources
