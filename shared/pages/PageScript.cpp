#include "shared/pages/PageScript.h"

#include <QJsonArray>
#include <QJsonDocument>

QString ScriptString(const QString &value)
{
    // A one-element array is the shortest document QJsonDocument writes;
    // its text between the brackets is the escaped string.
    const QByteArray json = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    QString literal = QString::fromUtf8(json.mid(1, json.size() - 2));
    // Older script engines end a literal at these two line separators.
    literal.replace(QChar(0x2028), QLatin1String("\\u2028"));
    literal.replace(QChar(0x2029), QLatin1String("\\u2029"));
    return literal;
}
