/*
 * Fills a quantity combo box from a stock price view: fillBox replaces the rows and selects one.
 * GetStokPriceText parses the data with stokPriceView; on any std::exception it empties text and
 * the box and passes the message on.
 */
#include "shared/widgets/StokPriceCombo.h"

#include <QComboBox>

#include <exception>

namespace brixo {
namespace {

void fillBox(QComboBox *box, const StokPriceView &view)
{
    if (!box)
        return;
    box->clear();
    box->addItems(view.items);
    // A selection past the last row leaves no row chosen (-1); e.g. selected 2 with two items.
    box->setCurrentIndex(view.selected < view.items.size() ? view.selected : -1);
}

} // namespace

void FillStokQuantityCombo(QComboBox *box, int price, int count)
{
    if (!box)
        return;
    // Row index 2 is the third row.
    fillBox(box, StokPriceView{QString(), stokQuantityItems(price, count), 2});
}

void GetStokPriceText(const QString &data, QComboBox *box, QString &text, const ErrorSink &showError)
{
    try {
        const StokPriceView view = stokPriceView(data);
        text = view.text;
        fillBox(box, view);
    } catch (const std::exception &e) {
        text.clear();
        if (box)
            box->clear();
        if (showError)
            showError(QString::fromStdString(e.what()));
    }
}

} // namespace brixo
