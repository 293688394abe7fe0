#include "batch/CommentGenerator.h"

#include "batch/BatchListModel.h"
#include "batch/BatchListView.h"
#include "batch/CommentGeneratorGroup.h"
#include "comments/CommentLibrary.h"
#include "comments/CommentLibraryError.h"
#include "comments/SpinSynonyms.h"
#include "comments/SynonymTable.h"
#include "site/CommentThreadReader.h"
#include "site/ResourceFetch.h"
#include "site/SiteError.h"
#include "site/SiteSession.h"
#include "ui/CommonTexts.h"
#include "ui/MessageBoxes.h"
#include "ui/UnitState.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QScopedValueRollback>

namespace quillora::batch {

namespace {

constexpr int LowestDrawnStars = 3;
constexpr int HighestDrawnStars = 5;

bool isStarCount(int score) {
    return score >= 1 && score <= 5;
}

} // namespace

CommentGenerator::CommentGenerator(BatchContext& context, batch::BatchListModel& model,
                                   batch::BatchListView& view, CommentGeneratorGroup& group,
                                   std::vector<ControlSwitch::Control> controls,
                                   QWidget& dialogParent)
    : QObject(&dialogParent)
    , m_context(context)
    , m_model(model)
    , m_view(view)
    , m_group(group)
    , m_controls(std::move(controls))
    , m_dialogParent(dialogParent) {
    m_controls.insert(m_controls.begin(), {ControlSwitch::of(&m_group.stopButton(), true),
                                           ControlSwitch::of(&m_group.generateButton(), false)});
}

void CommentGenerator::generate() {
    if (m_running || m_model.count() == 0) {
        return;
    }
    m_stopRequested = false;
    std::optional<QString> error;
    {
        const QScopedValueRollback running(m_running, true);
        const ControlSwitch controls(m_controls);
        try {
            site::HttpRequest request = m_context.session.newRequest();
            generateRows(request, comments::SynonymTable::builtIn());
        } catch (const site::SiteError& failure) {
            error = failure.text();
        } catch (const comments::CommentLibraryError& failure) {
            error = failure.message();
        }
    }
    m_stopRequested = true;
    if (error) {
        ui::showErrorBox(&m_dialogParent, *error);
    }
}

void CommentGenerator::stopGenerating() {
    m_group.generateButton().setEnabled(true);
    m_group.stopButton().setEnabled(false);
    m_stopRequested = true;
}

void CommentGenerator::generateRows(site::HttpRequest& request,
                                    const comments::SynonymTable& synonyms) {
    const int rows = m_model.count();
    for (int row = 0; row < rows; ++row) {
        if (m_stopRequested) {
            return;
        }
        QCoreApplication::processEvents();
        const CommentGeneratorOptions options = m_group.options();

        if (options.generateComments) {
            if (m_stopRequested) {
                return;
            }
            QString thread;
            const int score = readThread(request, row, &thread);
            bool fromLibrary =
                options.commentSource == CommentGeneratorOptions::CommentSource::Library;
            if (!fromLibrary) {
                const QList<site::SiteComment> comments = site::readSiteComments(thread);
                if (comments.isEmpty()) {
                    fromLibrary = true;
                } else {
                    const QString& copied =
                        comments[m_context.random.position(comments.size())].content;
                    m_model.setComment(row,
                                       comments::spinSynonyms(copied, synonyms, m_context.random));
                }
            }
            if (fromLibrary) {
                if (m_stopRequested) {
                    return;
                }
                if (m_context.state.commentLibraryPresent) {
                    pickFromLibrary(row, score);
                }
            }
        }

        if (m_stopRequested) {
            return;
        }
        const std::optional<int> stars = rating(request, row, options);
        if (!stars) {
            return;
        }
        m_model.setRating(row, QString::number(*stars));
    }
}

int CommentGenerator::readThread(site::HttpRequest& request, int row, QString* thread) {
    const QString text = site::fetchCommentThread(request, m_context.session.addresses(),
                                                  m_model.entry(row).resourceId);
    const int score = site::resourceScore(text);
    m_model.setScore(row, QString::number(score));
    m_view.selectOnly(row);
    if (thread != nullptr) {
        *thread = text;
    }
    return score;
}

void CommentGenerator::pickFromLibrary(int row, int score) {
    if (score > HighestDrawnStars) {
        return;
    }
    const int stars =
        isStarCount(score) ? score : m_context.random.between(LowestDrawnStars, HighestDrawnStars);
    const comments::CommentLibrary library(m_context.libraryPath);
    m_model.setComment(row, library.pickComment(stars, m_context.random));
}

std::optional<int> CommentGenerator::rating(site::HttpRequest& request, int row,
                                            const CommentGeneratorOptions& options) {
    using RatingSource = CommentGeneratorOptions::RatingSource;
    if (!options.generateRatings) {
        return options.fixedRating;
    }
    if (options.ratingSource == RatingSource::RandomThreeToFive) {
        return m_context.random.between(LowestDrawnStars, HighestDrawnStars);
    }
    int score = 0;
    if (const QString& cell = m_model.entry(row).score; cell.isEmpty()) {
        if (m_stopRequested) {
            return std::nullopt;
        }
        score = readThread(request, row);
    } else {
        score = cell.toInt();
    }
    return isStarCount(score) ? score
                              : m_context.random.between(LowestDrawnStars, HighestDrawnStars);
}

} // namespace quillora::batch
