#include "core/batch/BatchDocument.h"

#include "core/batch/BatchList.h"
#include "core/batch/ListLock.h"

#include <utility>

namespace quillora::core {

QString BatchOpening::badRowsText() const {
    KeptList kept;
    kept.badRows = badRows;
    return kept.badRowsText();
}

BatchDocument::BatchDocument(std::function<QList<BatchEntry>()> rows, QObject* parent)
    : QObject(parent)
    , m_rows(std::move(rows)) {
    m_saveLater.setSingleShot(true);
    m_saveLater.setInterval(DefaultSaveDelay);
    connect(&m_saveLater, &QTimer::timeout, this, [this] { saveNow(); });
}

BatchDocument::~BatchDocument() = default; // the lock goes with it

void BatchDocument::setSaveDelay(std::chrono::milliseconds delay) {
    m_saveLater.setInterval(delay);
}

BatchOpening BatchDocument::open(const QString& path, SetAside setAside, bool lock) {
    BatchOpening opening;
    opening.path = path;
    if (lock && !keepIn(path)) {
        opening.result = BatchOpening::Result::Locked;
        opening.holder = m_refusedBy;
        return opening;
    }
    const BatchStore store(path);
    KeptList kept = store.read();
    switch (kept.status) {
    case KeptList::Status::Missing:
        return opening;
    case KeptList::Status::Newer:
        opening.result = BatchOpening::Result::Newer;
        if (lock) {
            keepNowhere(); // left as it is for the newer program
        }
        return opening;
    case KeptList::Status::Unreadable:
        opening.result = BatchOpening::Result::Unreadable;
        opening.problem = kept.problem;
        if (setAside == SetAside::Nothing) {
            return opening;
        }
        opening.movedTo = store.setAside();
        if (!opening.movedTo && lock) {
            keepNowhere(); // never written over
        }
        return opening;
    case KeptList::Status::Loaded:
        break;
    }
    opening.result = BatchOpening::Result::Loaded;
    opening.badRows = kept.badRows;
    if (!kept.badRows.isEmpty() && setAside == SetAside::FileAndRows) {
        // The rows it cannot read go aside alone; the others are the list.
        const BatchStore::SetAside aside = store.setAsideRows(kept);
        if (!aside.path) {
            opening.result = BatchOpening::Result::Unreadable;
            opening.problem = aside.error;
            if (lock) {
                keepNowhere(); // never written over
            }
            return opening;
        }
        opening.movedTo = aside.path;
    }
    opening.rows = std::move(kept.rows);
    if (lock) {
        hold(); // the file stays as it is until the caller decides
    }
    return opening;
}

bool BatchDocument::keepIn(const QString& path) {
    saveNow();
    m_path.clear();
    m_heldPath.clear();
    m_lock.reset();
    m_refusedBy.clear();
    if (!path.isEmpty()) {
        m_lock = std::make_unique<ListLock>(path);
        if (m_lock->locked()) {
            m_path = path;
        } else {
            m_refusedBy = m_lock->holder();
            m_lock.reset();
        }
    }
    Q_EMIT lockChanged(m_refusedBy.isEmpty() ? QString() : path, m_refusedBy);
    return m_refusedBy.isEmpty();
}

void BatchDocument::keepNowhere() {
    m_saveLater.stop();
    m_path.clear();
    m_heldPath.clear();
    m_lock.reset();
}

void BatchDocument::hold() {
    m_saveLater.stop();
    if (!m_path.isEmpty()) {
        m_heldPath = m_path;
    }
    m_path.clear();
}

void BatchDocument::keepHeld() {
    if (m_lock && !m_heldPath.isEmpty()) {
        m_path = std::exchange(m_heldPath, QString());
    }
}

void BatchDocument::rowsChanged() {
    if (!m_path.isEmpty()) {
        m_saveLater.start();
    }
}

void BatchDocument::saveChangesOf(const BatchList& list) {
    connect(&list, &BatchList::rowChanged, this, &BatchDocument::rowsChanged);
    // A new verdict of a row is a change of it; an empty list has none.
    connect(&list, &BatchList::reviewChanged, this, [this](const QList<int>& rows) {
        if (!rows.isEmpty()) {
            rowsChanged();
        }
    });
    connect(&list, &BatchList::reset, this, &BatchDocument::saveNow);
    connect(&list, &BatchList::rowsRemoved, this, &BatchDocument::saveNow);
}

std::optional<QString> BatchDocument::saveNow() {
    m_saveLater.stop();
    if (m_path.isEmpty()) {
        return std::nullopt;
    }
    const auto error = BatchStore(m_path).save(m_rows());
    if (error) {
        Q_EMIT saveFailed(*error); // the file as it was stays; the next change tries again
    }
    return error;
}

void BatchDocument::discard() {
    const QString kept = m_path;
    keepIn({});
    if (!kept.isEmpty()) {
        BatchStore(kept).remove();
    }
}

void BatchDocument::removeFile() {
    if (!m_path.isEmpty()) {
        BatchStore(m_path).remove();
    }
}

void BatchDocument::leaveForLater(const QString& path) {
    keepNowhere(); // nothing of this run is kept there: the file waits as it is
    m_laterPath = path;
}

QList<BatchEntry> BatchDocument::readLeftForLater() const {
    if (m_laterPath.isEmpty()) {
        return {};
    }
    KeptList kept = BatchStore(m_laterPath).read();
    if (kept.status != KeptList::Status::Loaded || !kept.badRows.isEmpty()) {
        return {};
    }
    return std::move(kept.rows);
}

} // namespace quillora::core
