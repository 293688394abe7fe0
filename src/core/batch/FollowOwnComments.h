#pragma once

#include "core/MemberSession.h"

#include <QObject>

namespace quillora::core {

// Judges the rows of `list` (a batch list: anything with setJournal) against the member's
// earlier comments, and again whenever those change.
template <class List> void followOwnComments(List& list, const MemberSession& member) {
    list.setJournal(&member.ownComments());
    QObject::connect(&member, &MemberSession::ownCommentsChanged, &list,
                     [&list, &member] { list.setJournal(&member.ownComments()); });
}

} // namespace quillora::core
