#pragma once

#include <QFileSystemWatcher>
#include <QGroupBox>
#include <QUrl>

#include <array>
#include <functional>

class QLabel;

namespace quillora::batch {

// "评论列表": how many comments the comment library holds for each star rating, following
// the file while the program runs (edited, replaced, created or removed). It also opens the file
// for editing, first creating it from the template when it is missing. A file that cannot be read
// as a library shows why ("评论列表无法读取：…") in place of the counts.
class LibraryCountsGroup final : public QGroupBox {
    Q_OBJECT
public:
    using Opener = std::function<bool(const QUrl&)>;

    LibraryCountsGroup(QString libraryPath, QWidget* parent = nullptr);

    const QString& libraryPath() const { return m_path; }
    bool libraryPresent() const { return m_present; }
    // Why the file cannot be read as a library; empty when it can, or is missing.
    const QString& problem() const { return m_problem; }

    // Reads the library's counts again.
    void refresh();
    // "编辑评论列表": creates a missing library from the template, then opens it.
    void openForEditing();
    // How files are opened (the desktop's handler by default; tests record instead).
    void setOpener(Opener opener) { m_open = std::move(opener); }

Q_SIGNALS:
    // The counts were read; `present`: the file exists.
    void countsChanged(bool present);

private:
    void watch();

    QString m_path;
    bool m_present = false;
    QString m_problem;
    std::array<QLabel*, 5> m_labels{};
    QLabel* m_problemLabel = nullptr;
    QFileSystemWatcher m_watcher;
    Opener m_open;
};

} // namespace quillora::batch
