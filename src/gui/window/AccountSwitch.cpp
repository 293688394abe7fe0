/*
 * Leads from the request to the signed-out state, with a question in between when the batch list
 * holds work. The question does not block: switchAccount() returns while it is open, and its first
 * button calls forgetAccount() later.
 */
#include "gui/window/AccountSwitch.h"

#include "core/MemberSession.h"
#include "core/batch/BatchList.h"
#include "gui/widgets/CommonTexts.h"
#include "gui/widgets/MessageBoxes.h"
#include "gui/window/KeptListOffer.h"

namespace quillora::window {

AccountSwitch::AccountSwitch(QWidget& window, core::MemberSession& member,
                             core::BatchList& batchList, KeptListOffer& keptList)
    : QObject(&window)
    , m_window(window)
    , m_member(member)
    , m_batchList(batchList)
    , m_keptList(keptList) {}

void AccountSwitch::switchAccount() {
    if (widgets::isOpen(m_question)) {
        return;
    }
    if (!m_batchList.holdsWork()) {
        forgetAccount();
        return;
    }
    m_question = widgets::askChoice(
        &m_window, QMessageBox::Question, widgets::CommonTexts::NoticeTitle,
        QStringLiteral("切换账号将清空批量评论列表（其中已有评论、评分或评价结果），"
                       "确定要切换吗？"),
        this,
        {{QStringLiteral("切换并清空(&S)"),
          [this] {
              forgetAccount();
          }},
         {QStringLiteral("取消"), {}}},
        1);
}

void AccountSwitch::forgetAccount() {
    if (!m_member.availability().switchAccount().allowed) {
        return; // a question answered late changes nothing
    }
    m_keptList.forgetAccount();
    // Slots connected directly to forgetting() run while the list and the login are still there;
    // signedOut() follows once the list is emptied and signOut() has returned.
    Q_EMIT forgetting();
    m_batchList.setEntries({});
    m_member.account().signOut();
    Q_EMIT signedOut();
}

} // namespace quillora::window
