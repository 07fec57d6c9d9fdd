/*
 * Draws and writes the sample catalogue's documents below the run folder's doc folder, taken from
 * the readable INI sources. Each source is read section by section into rows of a key and its
 * split items, and those rows pick the file names and texts. The navi codes give photos, drawings
 * and the lines of the catalogue and price PDFs. The type table adds catalogue PDFs for pages that
 * no navi code names, and the group, page and index tables give further pictures. After the first
 * check every write is attempted even when an earlier one failed, and the result tells only
 * whether all of them succeeded.
 */
#include "maker/documents/CatalogueDocuments.h"

#include "maker/server/PriceRule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPdfWriter>
#include <QTextStream>

#include <cstdio>

namespace {

// One key=value line: the key is the text before the first '=', and the items are the split value.
struct Row {
    QString key;
    QStringList items;
};

// A section's rows of one of the readable sources (UTF-8), the value split as
// the program's comma text: commas or blanks between items, quotes around one.
QList<Row> sectionRows(const QString &path, const QString &section)
{
    QList<Row> rows;
    QFile file(path);
    // A missing or unreadable file gives no rows, the same as an empty section.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    bool in = false;
    QTextStream stream(&file);
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        // Headers are compared whole after trimming, so the matching header opens the section and
        // any other header closes it. Lines before the first header are never taken.
        if (line.startsWith(u'[')) {
            in = line == u'[' + section + u']';
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Comment lines and lines without '=' are skipped, and both the key and the value are
        // trimmed.
        if (!in || line.startsWith(u';') || eq < 0)
            continue;
        Row row{line.left(eq).trimmed(), {}};
        const QString value = line.mid(eq + 1).trimmed();
        QString item;
        bool quoted = false;
        // The loop runs one past the end and treats that position as a comma, so the last item is
        // always pushed. Quotes only toggle and are not kept. An unquoted comma or blank ends an
        // item, so two separators in a row give an empty item: a, b gives "a", "", "b", and "x
        // y",z gives "x y", "z". Item positions therefore count such empties.
        for (qsizetype i = 0; i <= value.size(); ++i) {
            const QChar c = i < value.size() ? value[i] : QChar(u',');
            if (c == u'"') {
                quoted = !quoted;
            } else if (!quoted && (c == u',' || c == u' ')) {
                row.items << item;
                item.clear();
            } else {
                item += c;
            }
        }
        rows << row;
    }
    return rows;
}

// Creates the parent folder first. Quality 90 applies to JPEG. A failed save prints the path on
// stderr and returns false rather than stopping the run.
bool saveImage(const QImage &image, const QString &path, const char *format = "JPG")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (image.save(path, format, 90))
        return true;
    std::fprintf(stderr, "brixo-documents: cannot write %s\n", qPrintable(path));
    return false;
}

QFont face(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// A photo stand-in: the part as a shaded bar on a grey studio background.
QImage photo(const QString &code, int seed)
{
    // The seed shifts the bar's red tone by seed % 60 and its top by seed % 20: seed 34 gives red
    // 154 and a bar starting at y 84.
    QImage image(200, 200, QImage::Format_RGB32);
    QLinearGradient back(0, 0, 0, 200);
    back.setColorAt(0, QColor(235, 235, 240));
    back.setColorAt(1, QColor(190, 195, 205));
    QPainter p(&image);
    p.fillRect(image.rect(), back);
    QLinearGradient metal(0, 70, 0, 130);
    metal.setColorAt(0, QColor(120 + seed % 60, 130, 150));
    metal.setColorAt(0.5, QColor(230, 232, 238));
    metal.setColorAt(1, QColor(90, 95, 110));
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(metal);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(25, 70 + seed % 20, 150, 50), 12, 12);
    p.setPen(Qt::black);
    p.setFont(face(16, true));
    p.drawText(QRect(0, 160, 200, 30), Qt::AlignCenter, code);
    return image;
}

// A drawing stand-in: the outline with centre line and dimension marks.
QImage drawing(const QString &code)
{
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 2));
    p.drawRect(30, 70, 140, 50);
    p.setPen(QPen(Qt::black, 1, Qt::DashDotLine));
    p.drawLine(20, 95, 180, 95);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(30, 135, 170, 135);
    p.drawLine(30, 130, 30, 140);
    p.drawLine(170, 130, 170, 140);
    p.setFont(face(14));
    p.drawText(QRect(0, 150, 200, 40), Qt::AlignCenter, code);
    return image;
}

// A page thumbnail of the finder: a small catalogue sheet with its number,
// its name and a matrix of products.
QImage pageThumbnail(const QString &page, const QString &name)
{
    // The grid is two rows of three 33×24 boxes, 37 pixels apart across and 28 down from (6, 60).
    // The last column ends at 6 + 2·37 + 33 = 113, inside the 120-pixel width.
    QImage image(120, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(QRect(0, 0, 120, 24), QColor(0, 90, 160));
    p.setPen(Qt::white);
    p.setFont(face(14, true));
    p.drawText(QRect(4, 0, 112, 24), Qt::AlignLeft | Qt::AlignVCenter, u'P' + page);
    p.setPen(Qt::black);
    p.setFont(face(11));
    p.drawText(QRect(4, 26, 112, 30), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, name);
    p.setPen(QColor(150, 150, 160));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            p.drawRect(6 + c * 37, 60 + r * 28, 33, 24);
    return image;
}

// The picture that stands for a missing one, at the given size.
QImage noData(int size, int pixels)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(QColor(245, 245, 245));
    QPainter p(&image);
    p.setPen(Qt::gray);
    p.setFont(face(pixels, true));
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("NO DATA"));
    return image;
}

QImage button(const QString &text, const QColor &colour)
{
    QImage image(60, 22, QImage::Format_RGB32);
    image.fill(colour);
    QPainter p(&image);
    p.setPen(Qt::white);
    p.setFont(face(12, true));
    p.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

QImage badge(const QString &text, const QColor &colour, int w = 40, int h = 20)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), 6, 6);
    p.setPen(Qt::white);
    p.setFont(face(11, true));
    p.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

bool writePdf(const QString &path, const QString &title, const QStringList &lines)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QPdfWriter pdf(path);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(300);
    pdf.setTitle(title);
    pdf.setCreator(QStringLiteral("brixo-documents"));
    QPainter painter;
    if (!painter.begin(&pdf)) {
        std::fprintf(stderr, "brixo-documents: cannot write %s\n", qPrintable(path));
        return false;
    }
    const int margin = 200;
    const int width = pdf.width() - 2 * margin;
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPointSize(18);
    painter.setFont(font);
    painter.drawText(QRect(margin, margin, width, 200), Qt::AlignLeft | Qt::AlignVCenter, title);
    font.setPointSize(10);
    painter.setFont(font);
    int y = margin + 300;
    for (const QString &line : lines) {
        if (y > pdf.height() - margin) {
            pdf.newPage();
            y = margin;
        }
        painter.drawText(QRect(margin, y, width, 100), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += 110;
    }
    return painter.end();
}

} // namespace

bool WriteCatalogueDocuments(const QString &runFolder, const QString &catalogueSources)
{
    const QString doc = runFolder + QStringLiteral("/doc/");
    const QList<Row> navi = sectionRows(catalogueSources + QStringLiteral("/PARTS_NAVICODE_TBL.ini"),
                                        QStringLiteral("NAVICODE"));
    const QList<Row> pages = sectionRows(catalogueSources + QStringLiteral("/PARTS_PAGE_TBL.ini"),
                                         QStringLiteral("PAGE_NAME"));
    const QList<Row> groups = sectionRows(catalogueSources + QStringLiteral("/PARTS_GROUP_TBL.ini"),
                                          QStringLiteral("GROUP"));
    const QList<Row> types = sectionRows(catalogueSources + QStringLiteral("/TB_TYPE_INFO.ini"), QStringLiteral("DATA"));
    // Without navi codes or pages nothing is written; the other tables may be empty.
    if (navi.isEmpty() || pages.isEmpty()) {
        std::fputs("brixo-documents: the catalogue sources have no navi codes or pages\n", stderr);
        return false;
    }
    bool ok = true;
    QMap<QString, QString> pageNames;
    // Page names are keyed by the row's first item, the page that navi rows also give as their
    // item 0, and taken from its third item. The "CNT" row is left out.
    for (const Row &r : pages)
        if (r.key != QStringLiteral("CNT"))
            pageNames[r.items.value(0)] = r.items.value(2);
    // Per catalogue PDF and price PDF the lines of their products.
    QMap<QString, QStringList> catalogue, prices;
    QMap<QString, QString> pdfTitles, priceTitles;
    int seed = 0;
    // For each navi code, item 0 is its page, items 8 to 10 its catalogue text, item 14 the
    // catalogue PDF and item 15 the price PDF it is listed in. A PDF's title is set by the last
    // navi code that names it, so a PDF shared by codes of different pages shows the last one's
    // page.
    for (const Row &r : navi) {
        const QString page = r.items.value(0);
        // The seed is raised before each call, so the first photo gets 17, the second 34, and so
        // on.
        ok &= saveImage(photo(r.key, seed += 17), doc + QStringLiteral("photo/") + r.key + QStringLiteral(".jpg"));
        ok &= saveImage(drawing(r.key), doc + QStringLiteral("draw/") + r.key + QStringLiteral(".jpg"));
        const QString text = r.key + QStringLiteral("　") + r.items.value(8) + u' ' + r.items.value(9) + u' ' +
                             r.items.value(10);
        catalogue[r.items.value(14)] << text;
        pdfTitles[r.items.value(14)] = QStringLiteral("カタログ P") + page + QStringLiteral(" ") + pageNames.value(page);
        // Each tier of the code's quote is appended as "min-max個 price円" after the code.
        const maker::PriceQuote quote = maker::quotePrice(r.key.toStdString());
        QString tiers;
        for (const maker::PriceTier &t : quote.tiers)
            tiers += QStringLiteral("  %1-%2個 %3円").arg(t.numMin).arg(t.numMax).arg(t.uri);
        prices[r.items.value(15)] << r.key + QStringLiteral("：") + tiers;
        priceTitles[r.items.value(15)] = QStringLiteral("価格表 P") + page + QStringLiteral(" ") + pageNames.value(page);
    }
    // The product pages the design page names by its type's page.
    for (const Row &r : types) {
        const QString kind = r.items.value(0);
        if (!kind.startsWith(u'M'))
            continue;
        const QString name = u'P' + kind.mid(1, 4) + QStringLiteral(".pdf");
        if (!catalogue.contains(name)) {
            catalogue[name] << r.key + QStringLiteral("　") + r.items.value(2);
            pdfTitles[name] = QStringLiteral("カタログ P") + kind.mid(1, 4) + u' ' + r.items.value(2);
        }
    }
    // One PDF is written below catalogpdf for each distinct file name, in the map's sorted order.
    for (auto it = catalogue.cbegin(); it != catalogue.cend(); ++it)
        ok &= writePdf(doc + QStringLiteral("catalogpdf/") + it.key(), pdfTitles.value(it.key()), it.value());
    // The supplements' price sheets, one per sheet of the code list.
    for (const Row &r : sectionRows(catalogueSources + QStringLiteral("/QEX_TYPE_CHECK.ini"),
                                    QStringLiteral("TUIKA_PRICE_PDF"))) {
        // Each supplement row adds a line to P<item 0>-P.pdf, which joins any lines the navi codes
        // already gave that price PDF and sets its title.
        const QString name = u'P' + r.items.value(0) + QStringLiteral("-P.pdf");
        prices[name] << r.key + QStringLiteral("：追加版価格表");
        priceTitles[name] = QStringLiteral("追加版価格表 ") + r.items.value(0);
    }
    for (auto it = prices.cbegin(); it != prices.cend(); ++it)
        ok &= writePdf(doc + QStringLiteral("price/") + it.key(), priceTitles.value(it.key()), it.value());
    // Group pictures use item 2 as the text and carry the seed on from the navi photos in steps of
    // 23.
    for (const Row &r : groups)
        ok &= saveImage(photo(r.items.value(2), seed += 23), doc + QStringLiteral("group/") + r.key + QStringLiteral(".jpg"));
    const QColor icons[] = {QColor(220, 40, 40), QColor(40, 140, 60), QColor(30, 90, 200)};
    const char *iconTexts[] = {"NEW", "SALE", "短納期"};
    // Icons 1 to 3 carry the three words and 4 to 9 their own number. The colour cycles red,
    // green, blue, so icon 4 is red again.
    for (int n = 1; n <= 9; ++n)
        ok &= saveImage(badge(n <= 3 ? QString::fromUtf8(iconTexts[n - 1]) : QString::number(n), icons[(n - 1) % 3]),
                        doc + QStringLiteral("img/evt_icon%1.jpg").arg(n));
    ok &= saveImage(button(QStringLiteral("カタログ"), QColor(0, 90, 160)), doc + QStringLiteral("img/btn_catalog.jpg"));
    ok &= saveImage(button(QStringLiteral("価格表"), QColor(0, 130, 90)), doc + QStringLiteral("img/btn_price.jpg"));
    ok &= saveImage(button(QStringLiteral("設計"), QColor(200, 90, 0)), doc + QStringLiteral("img/btn_sekkei.jpg"));
    ok &= saveImage(button(QStringLiteral("お気に入り"), QColor(170, 40, 120)),
                    doc + QStringLiteral("img/btn_favorite.jpg"));
    QImage spacer(8, 8, QImage::Format_RGB32);
    spacer.fill(Qt::white);
    // The spacer is the only picture written as BMP.
    ok &= saveImage(spacer, doc + QStringLiteral("img/spacer.bmp"), "BMP");
    ok &= saveImage(noData(200, 18), doc + QStringLiteral("no_data.jpg"));
    // The finder's thumbnails: one per page, one per category of the tree
    // (a level-1 node is named by the code's first two characters, every
    // deeper one by the whole code), and its own missing picture.
    for (const Row &r : pages)
        if (r.key != QStringLiteral("CNT"))
            ok &= saveImage(pageThumbnail(r.items.value(0), r.items.value(2)),
                            doc + QStringLiteral("page/") + r.items.value(0) + QStringLiteral(".jpg"));
    QMap<QString, QString> categories; // code → the name its picture shows
    for (const Row &r : sectionRows(catalogueSources + QStringLiteral("/PARTS_INDEX_TBL.ini"),
                                    QStringLiteral("BUNRUI_INDEX"))) {
        // Rows whose item 6 is "1" give no picture. Otherwise the key's first two characters get
        // item 0 as their name, and the whole key gets the first non-empty name among items 3, 2
        // and 1. insert replaces an earlier entry, so a level-1 picture shows the last row's item
        // 0, and a two-character key ends with its level name when it has one.
        if (r.items.value(6) == QStringLiteral("1"))
            continue;
        categories.insert(r.key.left(2), r.items.value(0));
        for (int level = 3; level >= 1; --level)
            if (!r.items.value(level).isEmpty()) {
                categories.insert(r.key, r.items.value(level));
                break;
            }
    }
    for (auto it = categories.cbegin(); it != categories.cend(); ++it)
        ok &= saveImage(photo(it.value(), seed += 29).scaled(120, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation),
                        doc + QStringLiteral("bunrui/") + it.key() + QStringLiteral(".jpg"));
    ok &= saveImage(noData(120, 14), doc + QStringLiteral("no_data120.jpg"));
    return ok;
}
