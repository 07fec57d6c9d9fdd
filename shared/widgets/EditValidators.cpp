#include "shared/widgets/EditValidators.h"

QValidator::State TOneLineValidator::validate(QString &input, int &pos) const
{
    for (qsizetype i = input.size() - 1; i >= 0; --i) {
        if (input[i] == u'\r' || input[i] == u'\n') {
            input.remove(i, 1);
            if (i < pos)
                --pos;
        }
    }
    return Acceptable;
}

QValidator::State TCountValidator::validate(QString &input, int &) const
{
    if (input.isEmpty())
        return Acceptable;
    if (input.size() > maxDigits_)
        return Invalid;
    for (const QChar c : input)
        if (c < u'0' || c > u'9')
            return Invalid;
    return input.toLongLong() <= max_ ? Acceptable : Invalid;
}
