#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <span>
#include <utility>

namespace quillora::core {

// Why the generator left a row's comment empty.
enum class UngeneratedCause {
    NoResource,       // the row's link names no resource: it has no comments to read
    ThreadUnreadable, // reading the resource's comments failed
    NoThreadComments, // the resource has no comment to reword
    SpunCopiesFail,   // every reworded comment of the resource fails the pre-check
    NoLibrary,        // no comment library is set
    LibraryMissing,   // the comment library's file is not there
    SectionEmpty,     // the library's section for the row's stars holds no comment
    SectionUsedUp,    // every comment of that section is used already
    SectionFails,     // every unused comment of that section fails the pre-check
};

// One reason, with what its words name.
struct UngeneratedReason {
    UngeneratedReason() = default;
    UngeneratedReason(UngeneratedCause why, int count = 0, QString text = {})
        : cause(why)
        , number(count)
        , detail(std::move(text)) {}

    UngeneratedCause cause = UngeneratedCause::NoThreadComments;
    int number = 0; // the stars of the library's section; the resource's comments reworded
    QString detail; // the library's path; the failed read's text
    friend bool operator==(const UngeneratedReason&, const UngeneratedReason&) = default;
};

// What each cause means, in one place: the stable key the command line's JSON gives it by and
// the words each view tells it in ("%1": the number, "%2": the detail).
struct UngeneratedCauseInfo {
    UngeneratedCause cause;
    QStringView key;
    QStringView words; // the window's
    // The command line's, in English, translated by the member's locale (context QuilloraCli).
    const char* line;
};

// Every cause, once, in the order of UngeneratedCause.
std::span<const UngeneratedCauseInfo> ungeneratedCauses();
const UngeneratedCauseInfo& ungeneratedCauseInfo(UngeneratedCause cause);
std::optional<UngeneratedCause> ungeneratedCauseFromKey(QStringView key);

// One reason in the words of `text` (the window's or the command line's): "%1" the number, "%2"
// the detail.
QString ungeneratedText(QString text, const UngeneratedReason& reason);
// The reasons as the window tells them, one after another; a library's reason after the source's
// says the library could not stand in.
QString ungeneratedWords(const QList<UngeneratedReason>& reasons);

// The library's own reason for not standing in for the copied comment: a cause of the library.
bool isLibraryCause(UngeneratedCause cause);

} // namespace quillora::core
