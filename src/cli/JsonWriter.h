#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace quillora::cli {

// A small JSON writer that keeps keys in the order they are written (the CLI's output
// contract lists its keys in a fixed order, which QJsonObject would sort away).
// Output is compact UTF-8; non-ASCII text is written as is.
class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(QStringView name);
    JsonWriter& value(QStringView text);
    JsonWriter& value(qint64 number);
    // A finite number with up to three decimals ("0.095", "61").
    JsonWriter& value(double number);
    JsonWriter& value(bool flag);
    JsonWriter& null();

    // The document followed by one newline.
    QByteArray finish() const { return m_bytes + '\n'; }

private:
    void separate();
    void writeString(QStringView text);

    QByteArray m_bytes;
    bool m_needComma = false;
};

} // namespace quillora::cli
