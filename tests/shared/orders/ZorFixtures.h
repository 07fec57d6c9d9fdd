#pragma once
// What the manager's tests share: a browser that loads nothing, a log kept
// in memory, and part files made from an order code.
#include "shared/orders/ZorDBMan.h"
#include "shared/records/BrixoNVF.h"

#include <QStringList>

namespace zortest {

class FakeBrowser : public IBrowserHost {
public:
    void setLoadedHandler(std::function<void(const QString &)> handler) override { loaded = std::move(handler); }
    std::function<void(const QString &)> loaded;
};

class MemoLog : public ILogSink {
public:
    int lineCount() const override { return int(lines.size()); }
    void clear() override
    {
        lines.clear();
        ++clears;
    }
    void appendLine(const QString &line) override { lines << line; }
    bool has(const QString &text) const
    {
        for (const QString &l : lines)
            if (l.contains(text))
                return true;
        return false;
    }
    QStringList lines;
    int clears = 0;
};

// One entry of a file list: a part with the order code, its catalogue code
// the same unless given; path set when the entry names a file.
inline brixo::TOrunFILE partFile(const QString &code, const QString &path = {}, const QString &catalogue = {})
{
    brixo::TOrunFILE file;
    file.PartCount.set(1);
    file.Parts.resize(1);
    brixo::TOrunParts &part = file.Parts.front();
    part.sinacd.setText(code);
    part.catalogcd.setText(catalogue.isEmpty() ? code : catalogue);
    part.partsname.setText(QStringLiteral("シャフト"));
    if (!path.isEmpty())
        file.setSourcePath(path);
    return file;
}

inline void writePartFile(const QString &path, brixo::TOrunFILE file)
{
    brixo::TBrixoNVF nvf(brixo::PartFileEnv{});
    nvf.WriteFile(path, file);
}

inline brixo::TOrunFILE readPartFile(const QString &path)
{
    brixo::TBrixoNVF nvf(brixo::PartFileEnv{});
    brixo::TOrunFILE file;
    nvf.ReadFile(path, file);
    return file;
}

} // namespace zortest
