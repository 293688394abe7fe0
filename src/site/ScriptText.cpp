#include "ScriptText.h"

#include <QDateTime>

namespace quillora::site {

QString UnescapeUnicode(const QString& text)
{
    return text;  // placeholder
}

QString CurrentTimeMillis()
{
    return QString::number(QDateTime::currentMSecsSinceEpoch());
}

}  // namespace quillora::site
