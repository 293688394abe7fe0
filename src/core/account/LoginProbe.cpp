#include "core/account/LoginProbe.h"

#include "core/CoreText.h"
#include "site/SiteSession.h"

#include <QTimer>

namespace quillora::core {

LoginProbe::LoginProbe(site::SiteSession& site, QObject* parent)
    : QObject(parent)
    , m_site(site) {}

void LoginProbe::start() {
    if (m_started) {
        return;
    }
    m_started = true;
    m_reply = m_site.get(m_site.addresses().personalPage(), {}, this);
    connect(m_reply, &site::SiteReply::finished, this, &LoginProbe::answered);
}

void LoginProbe::cancel() {
    if (m_reply) {
        m_reply->cancel(); // its answer ends the probe
    } else if (!m_started) {
        m_started = true;
        QTimer::singleShot(0, this, [this] {
            site::SiteAnswer cancelled;
            cancelled.error = CoreText::tr("请求已取消");
            cancelled.cancelled = true;
            answered(cancelled);
        });
    }
}

void LoginProbe::answered(const site::SiteAnswer& answer) {
    LoginProbeResult result;
    result.answer = answer;
    result.loginPage = m_site.landedOnLoginPage(answer);
    if (!answer.failed()) {
        result.member = site::readProbeAnswer(answer.body);
    }
    Q_EMIT finished(result);
    deleteLater();
}

} // namespace quillora::core
