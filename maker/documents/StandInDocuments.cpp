// Writes the stand-in documents of the run folder: the two FAX forms, the
// registration guides and the menu guide, each a one-page A4 PDF of our own
// text, the maker's logo of the price sheet, the change history the version
// page shows (CP932 text), the sample catalogue's pictures and PDFs and the
// bracket button of the local search pages.
//   brixo-documents <run folder> <catalogue sources>
#include "maker/documents/CatalogueDocuments.h"
#include "maker/site/BracketButton.h"
#include "platform/AnsiQt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>

namespace {

struct Document {
    const char *path; // below the run folder
    const char *title;
    QStringList lines; // "□" lines are fields to fill in by hand
};

// Lines starting with the mark are drawn without it, with a rule from 700 dots right of the margin
// to the right margin, 110 dots below the row top, and take 170 dots instead of 120. All lines go
// on one page. A painter that cannot begin returns false, and the caller reports the path.
bool write(const QString &path, const Document &doc)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QPdfWriter pdf(path);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(300);
    pdf.setTitle(QString::fromUtf8(doc.title));
    pdf.setCreator(QStringLiteral("brixo-documents"));
    QPainter painter;
    if (!painter.begin(&pdf))
        return false;
    const int margin = 200;
    const int width = pdf.width() - 2 * margin;
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPointSize(20);
    painter.setFont(font);
    int y = margin;
    painter.drawText(QRect(margin, y, width, 200), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(doc.title));
    y += 300;
    font.setPointSize(11);
    painter.setFont(font);
    for (const QString &line : doc.lines) {
        const bool field = line.startsWith(QStringLiteral("□"));
        const QString text = field ? line.mid(1) : line;
        painter.drawText(QRect(margin, y, width, 120), Qt::AlignLeft | Qt::AlignVCenter, text);
        if (field)
            painter.drawLine(margin + 700, y + 110, margin + width, y + 110);
        y += field ? 170 : 120;
    }
    return painter.end();
}

// Our own logo: the maker's name on a blue band.
bool writeLogo(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The 48-pixel band is centred in the 96-pixel image, with 24 white pixels above and below,
    // and the text is centred in the band. The painter is ended before saving so the drawing is
    // complete in the image.
    QImage logo(320, 96, QImage::Format_RGB32);
    logo.fill(Qt::white);
    QPainter painter(&logo);
    painter.fillRect(QRect(0, 24, 320, 48), QColor(0, 70, 150));
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(34);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 24, 320, 48), Qt::AlignCenter, QStringLiteral("NOVARI"));
    painter.end();
    return logo.save(path, "JPG", 90);
}

// The bracket button of the local search pages, the one the site serves.
bool writeBracketButton(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    const std::string gif = maker::site::BracketButtonGif();
    // Succeeds only when the file opens and every byte of the GIF is written.
    return file.open(QIODevice::WriteOnly) && file.write(gif.data(), qint64(gif.size())) == qint64(gif.size());
}

} // namespace

int main(int argc, char **argv)
{
    // The GUI application object is created first, even before the argument check, so that fonts
    // and painting are available to every later step.
    QGuiApplication app(argc, argv);
    // A wrong argument count exits with 64. Any write failure exits with 1 at the first failing
    // step, leaving the files of later steps unwritten.
    if (argc != 3) {
        std::fputs("usage: brixo-documents <run folder> <catalogue sources>\n", stderr);
        return 64;
    }
    // Both arguments are decoded with the local 8-bit encoding.
    const QString run = QString::fromLocal8Bit(argv[1]);
    // The six contact fields are shared by both FAX forms, and the leading mark makes write draw
    // each with a fill-in rule.
    const QStringList fields{QStringLiteral("□会社名"),     QStringLiteral("□事業所・部署"),
                             QStringLiteral("□ご担当者名"), QStringLiteral("□電話番号"),
                             QStringLiteral("□FAX番号"),    QStringLiteral("□メールアドレス")};
    const Document documents[] = {
        {"pdf/ブリクソクラブ会員登録用紙.pdf", "ブリクソクラブ会員登録 FAX申込用紙",
         QStringList{QStringLiteral("ご記入のうえ、受付デスクへFAXしてください。"), QString()} + fields +
             QStringList{QStringLiteral("□お客様コード（お持ちの場合）")}},
        {"pdf/コミュニケーションカード（お問合せ用ＦＡＸフォーム）.pdf",
         "コミュニケーションカード（お問合せ用FAXフォーム）",
         QStringList{QStringLiteral("インターネットに接続できないときのお問合せ用紙です。"),
                     QStringLiteral("ご記入のうえ、受付デスクへFAXしてください。"), QString()} +
             fields + QStringList{QStringLiteral("□カタログコード・注文コード"), QStringLiteral("□お問合せ内容")}},
        {"pdf/Web接続状況別の利用可否.pdf",
         "ブリクソ機能概要（Web接続状況別の利用可否）",
         {QStringLiteral("ブリクソクラブ会員：カタログ検索、部品設計、価格、見積・発注がご利用頂けます。"),
          QStringLiteral("未登録：カタログ検索と部品設計がご利用頂けます。"),
          QStringLiteral("ネット非接続：カタログ検索、部品設計、FAXでの短縮コード依頼がご利用頂けます。")}},
        {"pdf/お客様コードの調べ方.pdf",
         "お客様コードの調べ方",
         {QStringLiteral("お客様コードは、弊社からお送りした請求書・納品書の右上に記載されている数字6桁です。"),
          QStringLiteral("ご不明な場合は、受付デスクまでお問合せください。")}},
        {"doc/novaricp/BrixoMenu.pdf",
         "ブリクソ メニューの説明",
         {QStringLiteral("検索：カタログ、ブラケット、標準コード変換から部品を探します。"),
          QStringLiteral("設計：注文コードから設計、ブラケット設計、保存部品の再設計。"),
          QStringLiteral("管理：短縮コード・価格、発注履歴、短縮コードFAX依頼。"),
          QStringLiteral("見積・発注：保存部品の見積と発注、特注見積依頼。"),
          QStringLiteral("メンテナンス：インポート・エクスポート、初期設定、登録コードチェック。"),
          QStringLiteral("設計画面へ：作業画面に切り替えます（Ctrl + Tab）。")}},
    };
    for (const Document &doc : documents) {
        const QString path = run + QLatin1Char('/') + QString::fromUtf8(doc.path);
        if (!write(path, doc)) {
            std::fprintf(stderr, "brixo-documents: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    QFile history(run + QStringLiteral("/改変履歴.txt"));
    // The text is converted to the ANSI code page with CR LF line ends before writing, and only a
    // negative write result counts as a failure.
    if (!history.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        history.write(platform::ansi::fromUnicodeStrict(QStringLiteral(
            "2.00  カタログPDFのご案内、ブリクソクラブ会員登録を追加\r\n"
            "1.90  ブラケットソルテアチョイスの同時オープン数を設定可能に\r\n"
            "1.85  短縮コードのFAX依頼に対応\r\n"))) < 0) {
        std::fprintf(stderr, "brixo-documents: cannot write %s\n", qPrintable(history.fileName()));
        return 1;
    }
    history.close();
    // The catalogue documents come after the PDFs and the history; a failure there exits before
    // the logo and the button are written.
    if (!WriteCatalogueDocuments(run, QString::fromLocal8Bit(argv[2])))
        return 1;
    const QString logo = run + QStringLiteral("/doc/novarilogo.jpg");
    if (!writeLogo(logo)) {
        std::fprintf(stderr, "brixo-documents: cannot write %s\n", qPrintable(logo));
        return 1;
    }
    const QString button = run + QStringLiteral("/doc/products/img/btn_braket.gif");
    if (!writeBracketButton(button)) {
        std::fprintf(stderr, "brixo-documents: cannot write %s\n", qPrintable(button));
        return 1;
    }
    return 0;
}
