#pragma once
// The statements of the special-estimate list and of its request dialog:
// the search with its filters, the load of one request, the drawing and the
// maker's internal print, and the small updates and the revision row that
// cancellation, the dialog and its answer page send. Texts enter as quoted
// literals, keys from server rows as numbers (a key that is none throws
// SqlValueError and nothing is sent).
#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

namespace kikakugai {

// The status boxes in their order: code and caption.
struct TStatusBox {
    const char *Code;
    const char *Caption;
    bool CheckedForUser;  // checked when a user who is no administrator opens the list
    bool CheckedForAdmin; // ... an administrator
};
constexpr int kStatusBoxCount = 9;
extern const std::array<TStatusBox, kStatusBoxCount> kStatusBoxes;

// What the search asks for; empty texts are no condition.
struct TSearchFilter {
    QString TantouCD;   // the logged-in person's code (users who are no administrators)
    QString LoginID;    // an administrator's condition
    QString TokuCD;     // an administrator's condition
    QString ToiawaseNo; // inquiry number prefix
    QString KanriKey;   // management key prefix
    QDate From;
    QDate To;
    std::array<bool, kStatusBoxCount> Statuses{}; // by kStatusBoxes
};

// The "STATUS IN (...)" list: the checked codes quoted, in box order; with
// none checked '1', '2', '6', '7', '8', '9'.
QString StatusList(const std::array<bool, kStatusBoxCount> &checked);

// The search: requests of the day range, newest first.
QString SearchSql(const TSearchFilter &filter);
// The fields the list reads of a search record.
const QStringList &SearchFields();

// One request by its inquiry number, with the columns the request record
// holds.
QString LoadSql(const QString &inquiryNumber);
const QStringList &LoadFields();

// The maker's internal print: the estimate part's order code and catalogue
// code by the management key, then the drawing title fields of the request.
QStringList InternalPrintSql(const QString &kanriKey, const QString &inquiryNumber);
const QStringList &InternalPrintFields(int recordSet);

// The request's drawing by its detail key (DRAW_KIND, DRAWDATA).
QString DrawingSql(const QString &detailKey);
// The maker's drawing header of an order code (SEQH).
QString DrawingHeaderSql(const QString &orderCode);

// The revision row: number, login ID, version (a number), revision text
// and today as "YYYYMMDD". Appended to sql.
void AddRevisionSql(const QString &inquiryNumber, const QString &loginId, QStringList &sql, const QString &revision,
                    const QString &version, const QDate &today);
// STATUS and BATFLG '0' of a request.
QString SetStatusSql(const QString &inquiryNumber, const QString &status);
// USER_MEMO of a detail row.
QString SetUserMemoSql(const QString &detailKey, const QString &memo);
// What USER_MEMO holds, in CP932 bytes: a user's comment (a cancellation's,
// a discard's) is cut to it at a character boundary.
inline constexpr int kUserMemoBytes = 100;
// DELFLG and BATFLG '0' of a request.
QString SetDeleteSql(const QString &inquiryNumber, const QString &flag);

} // namespace kikakugai
