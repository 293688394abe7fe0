/*
 * Counts the comments of a library file per star rating and keeps the numbers on show while the
 * file changes. refresh() is the centre: it reads the file, shows either the counts or the reading
 * error, has watch() renew the file watches and last emits countsChanged. The constructor and both
 * watcher signals lead into it, as does openForEditing() after it has created a missing file.
 */
#include "gui/batch/LibraryCountsGroup.h"

#include "comments/CommentLibrary.h"
#include "comments/CommentLibraryError.h"
#include "gui/widgets/MessageBoxes.h"
#include "resources/WindowResources.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

namespace quillora::batch {

using comments::CommentLibrary;

LibraryCountsGroup::LibraryCountsGroup(QString libraryPath, QWidget* parent)
    : QGroupBox(QStringLiteral("评论列表"), parent)
    , m_path(std::move(libraryPath))
    , m_open([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {
    setObjectName(QStringLiteral("libraryCountsGroup"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    for (int stars = CommentLibrary::LowestStars; stars <= CommentLibrary::HighestStars; ++stars) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("starLabel%1").arg(stars));
        layout->addWidget(label);
        // Star n sits at index n - 1, so 1 star is in slot 0. The star range has to fill all five
        // slots, because refresh() uses each pointer without a null check.
        m_labels[static_cast<std::size_t>(stars - 1)] = label;
    }
    m_problemLabel = new QLabel(this);
    m_problemLabel->setObjectName(QStringLiteral("libraryProblemLabel"));
    m_problemLabel->setWordWrap(true);
    m_problemLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_problemLabel->hide();
    layout->addWidget(m_problemLabel);
    // Editors save by replacing the file, and the file may not exist yet: the folder is
    // watched as well as the file.
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &LibraryCountsGroup::refresh);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &LibraryCountsGroup::refresh);
    // Comes last because it writes into the labels made above; it also sets the first watches.
    refresh();
}

void LibraryCountsGroup::refresh() {
    const CommentLibrary library(m_path);
    m_present = library.isPresent();
    CommentLibrary::Counts counts{};
    m_problem.clear();
    try {
        // A missing file is no error: the counts keep their initial zeros and the labels stay
        // visible.
        if (m_present) {
            counts = library.countComments();
        }
    } catch (const comments::CommentLibraryError& error) {
        m_problem = error.message();
    }
    for (std::size_t i = 0; i < m_labels.size(); ++i) {
        m_labels[i]->setText(QStringLiteral("%1星评论数量：%2").arg(i + 1).arg(counts[i]));
        m_labels[i]->setVisible(m_problem.isEmpty());
    }
    m_problemLabel->setText(m_problem);
    m_problemLabel->setVisible(!m_problem.isEmpty());
    setToolTip(QDir::toNativeSeparators(m_path));
    // Needs the m_present set above, as watch() adds the file itself only when it is there.
    watch();
    Q_EMIT countsChanged(m_present);
}

void LibraryCountsGroup::watch() {
    const QString folder = QFileInfo(m_path).absolutePath();
    // A path already watched is not added twice, and a folder that does not exist cannot be
    // watched.
    if (!m_watcher.directories().contains(folder) && QFileInfo(folder).isDir()) {
        m_watcher.addPath(folder);
    }
    if (m_present && !m_watcher.files().contains(m_path)) {
        m_watcher.addPath(m_path); // dropped by the watcher when the file was replaced
    }
}

void LibraryCountsGroup::openForEditing() {
    const CommentLibrary library(m_path);
    const QString shown = QDir::toNativeSeparators(m_path);
    QString notice;
    if (!library.isPresent()) {
        // A returned value is the error text: it is shown and nothing is opened.
        if (const auto error =
                library.create(resources::WindowResources::commentLibraryTemplate())) {
            widgets::showErrorBox(this, QStringLiteral("无法创建评论列表：") + *error);
            return;
        }
        notice = QStringLiteral("已新建评论列表（每种星级几条示例评论，请按需修改）：\n") + shown;
        // Shows the new file's counts at once instead of waiting for the watcher.
        refresh();
    }
    // A failed opening is added to the notice, after a blank line if the file was just created, so
    // one box tells both.
    if (!m_open(QUrl::fromLocalFile(m_path))) {
        notice += (notice.isEmpty() ? QString() : QStringLiteral("\n\n")) +
                  QStringLiteral("没有可以打开它的程序，请用文本编辑器打开：\n") + shown;
    }
    if (!notice.isEmpty()) {
        widgets::showNotice(this, notice);
    }
}

} // namespace quillora::batch
