#pragma once

#include <QGroupBox>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace quillora::core {
class ResourceDetails;
}

namespace quillora::batch {

// A description document as plain text, nothing it names loaded (images left out).
QString plainDescription(const QString& document);

// "资源信息": what a member writes about, for the selected row's resource: its type and score,
// its description as text and the comments already on it, read when first shown.
class ResourceNotesView final : public QGroupBox {
    Q_OBJECT
public:
    // How many of the thread's comments it shows.
    static constexpr int ShownComments = 10;

    explicit ResourceNotesView(core::ResourceDetails& details, QWidget* parent = nullptr);

    // The resource at `link` (empty: none), read first when it never was (unless not
    // `readIfMissing`: a selection the program made).
    void showResource(const QString& link, bool readIfMissing = true);
    const QString& shownLink() const { return m_link; }

    QSize minimumSizeHint() const override;

private:
    void refresh();

    core::ResourceDetails& m_details;
    QString m_link;
    QLabel* m_summary = nullptr;
    QPushButton* m_retry = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QPlainTextEdit* m_comments = nullptr;
};

} // namespace quillora::batch
