#pragma once
// The driver of the maker's drawing programs: writes the job file
// "Print.Dat", runs QexCheck or QexPrint from "select-parts" with it, waits
// a bounded time and reads the result files back.
#include "shared/drawing/QexDriver.h"

#include <QString>
#include <QStringList>

namespace platform {
class Registry;
}

// Where the driver works; tests give their own folders and a short wait.
struct TQexContext {
    QString ProgramFolder;   // empty: this program's folder
    QString UserFolder;      // empty: the per-user folder of BrixoW
    QString BrixodbDir;      // catalogue for the weight; empty: the installed one
    platform::Registry *MachineStore = nullptr; // for the PDF reader; null: the installed one
    int PollMs = 100;
    int TimeoutMs = 60000;
};

class TQexInterMan : public IQexDriver {
public:
    explicit TQexInterMan(TQexContext context = {});

    // Empties the texts and the job, sets the folders, looks up the PDF
    // reader, switches DXF and keep-long-code off.
    void Clear();

    TQexPrintData &PrintData() override { return FPrintData; }
    int RunCheck(const QString &orderCode) override;
    int RunPrint(const QString &orderCode, const QString &catalogCode, bool formatFlag) override;
    int RunDxf(const QString &orderCode, const QString &catalogCode, bool formatFlag) override;
    QString GetPdfName() override;
    QString GetDxfName() override;
    QString LastMessage() const override { return FLastMessage; }

    // The message of a result code; codes 4, 5 and 22 carry the first line of
    // "pdf.msg".
    static QString GetResultText(int code, const QString &resultMessage);

    // What KETAOVER holds for an order code of 75 characters or more.
    static QString LongCodeNote();

    // Inner steps, open for the job screens and the tests.
    bool ValidatePrintData();
    bool WritePrintDat();
    int RunAndWait(const QString &program, const QStringList &arguments, int pollMs, int timeoutMs, bool wait);
    void DeleteResultFiles();
    QString ReadResultMessage();

    QString UserFolder() const { return FUserFolder; }
    QString ProgramFolder() const { return FProgramFolder; }
    QString JobFolder() const { return FJobFolder; }
    QString WorkFolder() const { return FWorkFolder; }
    QString JobFile() const { return FJobFolder + QStringLiteral("Print.Dat"); }
    QString PdfReaderPath() const { return FPdfReaderPath; }
    QString LastCatalogCode() const { return FLastCatalogCode; }
    bool DxfMode() const { return FDxf; }
    bool KeepLongCode() const { return FKeepLongCode; }
    void SetKeepLongCode(bool keep) { FKeepLongCode = keep; }

private:
    int runProgram(const QString &programName, const QString &switchText, const QString &format = QString());
    QString readResultName(const QString &key, const QString &emptyMessage);

    TQexContext FContext;
    QString FUserFolder;
    QString FProgramFolder;
    QString FJobFolder;
    QString FWorkFolder;
    QString FLastMessage;
    QString FPdfReaderPath;
    bool FDxf = false;
    bool FKeepLongCode = false;
    TQexPrintData FPrintData;
    QString FLastCatalogCode;
};
