#pragma once

namespace quillora::core {

class BatchList;
class MemberSession;

// Judges the rows of `list` against the member's earlier comments, and again whenever those
// change.
void followOwnComments(BatchList& list, const MemberSession& member);

} // namespace quillora::core
