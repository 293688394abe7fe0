// A login program's stand-in for the channel's tests: answers each message it is sent (a cookie
// with the same cookie, "bring to front" with an account named "front"), ends with 3 when the
// window closes its end, and with 4 at once when its input is no pipe.
#include "core/channel/LoginChannel.h"

#include <QCoreApplication>

using namespace quillora::core;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    LoginChannel channel;
    if (!channel.connected()) {
        channel.send(LoginMessage::bringToFront()); // must go nowhere
        return 4;
    }
    QObject::connect(&channel, &LoginChannel::received, &channel,
                     [&channel](const LoginMessage& message) {
                         channel.send(message.kind == LoginMessage::Kind::SiteCookie
                                          ? LoginMessage::cookieAdded(message.cookie)
                                          : LoginMessage::account(QStringLiteral("front"), {}));
                     });
    QObject::connect(&channel, &LoginChannel::closed, &app, [] { QCoreApplication::exit(3); });
    return QCoreApplication::exec();
}
