#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>

class QWidget;

namespace quillora::core {
class BatchList;
class MemberSession;
} // namespace quillora::core

namespace quillora::window {

class KeptListOffer;

// "切换账号": asks first when the batch list holds comments, ratings or results, then forgets
// the account: the batch list this window keeps, the list on the page and the login. A kept
// list left for later, a newer one's or another program's stays as it is.
class AccountSwitch final : public QObject {
    Q_OBJECT
public:
    // The question is modal to `window`, which owns this.
    AccountSwitch(QWidget& window, core::MemberSession& member, core::BatchList& batchList,
                  KeptListOffer& keptList);

    void switchAccount();

Q_SIGNALS:
    // The window shows nothing of the account from now on.
    void forgetting();
    // The member is signed out (the session forgot the history and the journal, the login
    // profile the login): the login page is next.
    void signedOut();

private:
    void forgetAccount();

    QWidget& m_window;
    core::MemberSession& m_member;
    core::BatchList& m_batchList;
    KeptListOffer& m_keptList;
    QPointer<QMessageBox> m_question; // "clear the batch list?", while open
};

} // namespace quillora::window
