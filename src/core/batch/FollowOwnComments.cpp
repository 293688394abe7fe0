/*
 * Hands the list the member's own comments as its journal, then again on each ownCommentsChanged,
 * until either object is destroyed.
 */
#include "core/batch/FollowOwnComments.h"

#include "core/MemberSession.h"
#include "core/batch/BatchList.h"

namespace quillora::core {

void followOwnComments(BatchList& list, const MemberSession& member) {
    list.setJournal(&member.ownComments());
    QObject::connect(&member, &MemberSession::ownCommentsChanged, &list,
                     [&list, &member] { list.setJournal(&member.ownComments()); });
}

} // namespace quillora::core
