// Each line of any text as a catalogue code: it splits into numbered items
// for every reader, and its weight over the sample catalogue is the same
// whether the calculator shares its table or reads it at each step and
// whether the part's weight or the calculator is asked; a failure always
// says why.
#include "SampleCatalogue.h"
#include "fuzz/FuzzSupport.h"
#include "shared/catalogue/BrixoCalcMan.h"
#include "shared/records/CommParts.h"

namespace {

const QString kBrixodb = QString::fromUtf8(samplecatalogue::kRunDir) + QStringLiteral("/brixodb");

void checkParse(const QString &code)
{
    for (const quint8 kind : {quint8(0), quint8(1), quint8(2)}) {
        TCataLogCodeRec rec;
        QString error;
        const bool parsed = ParseCatalogCode(code, rec, kind, error);
        if (!parsed)
            continue;
        if (rec.Params.empty() || rec.ParamCount != int(rec.Params.size()) || rec.NaviCode != rec.Params[0].Name)
            __builtin_trap();
        // Upper case as ASCII: other letters stay as they are.
        for (const QChar c : rec.Code)
            if (c >= u'a' && c <= u'z')
                __builtin_trap();
        for (std::size_t i = 0; i < rec.Params.size(); ++i) {
            const TParam &p = rec.Params[i];
            if (p.Index != int(i + 1) || p.Value.isEmpty())
                __builtin_trap();
            for (const QChar c : p.Name)
                if (c < u'A' || c > u'Z')
                    __builtin_trap();
        }
    }
}

// unshared: also with a calculator that reads its table at each step (which
// takes most of a run's time, so only for the first lines).
void checkWeight(const QString &code, bool unshared)
{
    TBrixoWtCalc shared(kBrixodb);
    const int grams = shared.CalcWeight(code);
    if (unshared) {
        TBrixoWtCalc reading(kBrixodb);
        reading.ShareTables = false;
        if (reading.CalcWeight(code) != grams || reading.ErrorText != shared.ErrorText)
            __builtin_trap();
    }
    QString error;
    if (brixo::CalcPartWeight(code, error, kBrixodb) != (code.isEmpty() ? 0 : grams))
        __builtin_trap();
    if (grams == 0 && !code.isEmpty() && (shared.ErrorText.isEmpty() || error != shared.ErrorText))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzsupport::quietMessages();
    const QStringList lines = fuzzsupport::linesOf(fuzzsupport::bytesOf(data, size));
    for (qsizetype i = 0; i < lines.size() && i < 32; ++i) {
        checkParse(lines[i]);
        checkWeight(lines[i], i < 2);
    }
    return 0;
}
