/*
 * Turns a form body into decoded name and value pairs. Splitting comes before decoding, so an
 * escaped %26 or %3D stays inside its name or value.
 */
#include "FormEncoding.h"

QList<QPair<QString, QString>> decodeForm(const QByteArray &encoded)
{
    auto decode = [](QByteArray part) {
        // Must precede percent-decoding, or %2B would end up as a space.
        part.replace('+', ' ');
        return QString::fromUtf8(QByteArray::fromPercentEncoding(part));
    };
    QList<QPair<QString, QString>> pairs;
    if (encoded.isEmpty())
        return pairs;
    for (const QByteArray &piece : encoded.split('&')) {
        if (piece.isEmpty())
            continue;
        const qsizetype equals = piece.indexOf('=');
        if (equals < 0)
            pairs.append({decode(piece), QString()});
        else
            pairs.append({decode(piece.left(equals)), decode(piece.mid(equals + 1))});
    }
    return pairs;
}
